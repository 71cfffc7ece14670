#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/batch_input.h"
#include "cli/bill_request.h"
#include "cli/csv_writer.h"
#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/program_settings.h"

namespace torve::cli {

// The status of a result row: billed, or refused with its message.
inline constexpr std::string_view BATCH_STATUS_OK = "ok";
inline constexpr std::string_view BATCH_STATUS_REFUSED = "refused";

// A row's inputs as the worksheet takes them, and what the row asks for.
struct RowInputs {
  BillInputs inputs;
  ProgramSettings settings;
  bool rateGiven = false;
  // What was taken other than written (a fraction of a whole kW or kWh), or "".
  std::string warning;
};

// Converts a row's cells by the worksheet fields' own rules, as `quote` takes
// its options: the demand and energy must be given, the other cells default
// when empty. As a spreadsheet writes them, blanks around a cell are skipped
// and a grouped number's commas do not count against the field's width. A
// fraction of a whole kW or kWh is billed as the worksheet bills it, to the
// nearest whole, with taken.warning saying so; strict refuses it instead, and
// a tax over 100 % or written with an exponent. Returns why the row cannot be
// billed, or "".
std::string TakeRowInputs(const BillRequest& batch, const BatchRow& row, RowInputs& taken,
                          bool strict = false);

// The bill of the taken inputs under a rate and a method, which become the
// inputs' own; returns why not (an amount too large), or "".
std::string BillRow(const BillRequest& batch, RowInputs& taken, std::int16_t rate,
                    std::int16_t method, BillResult& bill);

// Where a compared rate and method stands among those its input row's demand
// allows: the cheapest of them (the first of equals) and this one's total
// less the cheapest's.
struct ComparedChoice {
  bool cheapest = false;
  std::int16_t bestRate = 0;
  std::int16_t bestMethod = 0;
  std::int64_t bestCents = 0;
  std::int64_t savingCents = 0;
};

// The columns of a result row: the row's line, customer and period, the bill
// as `quote --format csv` gives it, then status ("ok" or "refused") and
// message (a billed row's warning); a compared row adds, after these, the
// columns of its ComparedChoice (every other column keeps its place); the
// row's passed-through cells come last.
std::string_view BatchCsvHeader();
std::string_view BatchCompareCsvHeader();
void AppendBatchCsvRow(std::string& out, const BillRequest& batch, const BatchRow& row,
                       const BillInputs& inputs, const ProgramSettings& settings,
                       const BillResult& bill, std::string_view warning = {},
                       const ComparedChoice* compared = nullptr);
// compared: the row has the empty columns of a ComparedChoice.
void AppendRefusedCsvRow(std::string& out, const BatchRow& row, std::string_view why,
                         bool compared = false);

// The same as JSON Lines: one object per row, with "line", "period", "status"
// and "message"; a compared row adds "cheapest" and "best".
// The passed-through cells are members named as their columns (none that
// would stand for one of these).
void AppendBatchJsonRow(std::string& out, const BillRequest& batch, const BatchRow& row,
                        const BillInputs& inputs, const ProgramSettings& settings,
                        const BillResult& bill, std::string_view warning = {},
                        const ComparedChoice* compared = nullptr);
void AppendRefusedJsonRow(std::string& out, const BatchRow& row, std::string_view why);

}  // namespace torve::cli
