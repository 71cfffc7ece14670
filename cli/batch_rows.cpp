#include "cli/batch_rows.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/command_line.h"
#include "cli/quoted_bill.h"
#include "engine/bill_engine.h"
#include "engine/rate_eligibility.h"
#include "engine/rate_method.h"
#include "platform/runtime_error.h"
#include "ui/worksheet_layout.h"

namespace torve::cli {

namespace {

constexpr std::string_view kLineColumn = "line";
constexpr std::string_view kStatusColumns = "status,message";
constexpr std::string_view kComparedColumns =
    "cheapest,best_rate,best_rate_name,best_method,best_total,saving";
constexpr std::size_t kComparedColumnCount =
    static_cast<std::size_t>(std::ranges::count(kComparedColumns, ',')) + 1;
constexpr std::string_view kTooLarge = "an amount of the bill is too large for the calculation";

// The number cells and the worksheet fields they are typed into.
struct NumberCell {
  BatchColumn column;
  std::int16_t field;
  std::string BillInputs::*text;
  bool required;
};
constexpr NumberCell kNumberCells[] = {
    {COLUMN_DEMAND, FIELD_BILLING_DEMAND, &BillInputs::billingDemandText, true},
    {COLUMN_ENERGY, FIELD_ENERGY, &BillInputs::energyText, true},
    {COLUMN_RKVA, FIELD_EXCESS_REACTIVE, &BillInputs::excessReactiveText, false},
    {COLUMN_TAX, FIELD_TAX_PERCENT, &BillInputs::taxPercentText, false},
    {COLUMN_HOURS, FIELD_HOURS_IN_MONTH, &BillInputs::hoursInMonthText, false},
};

std::string_view ColumnName(BatchColumn column) {
  return BATCH_COLUMN_NAMES[static_cast<std::size_t>(column)];
}

std::string_view Cell(const BatchRow& row, BatchColumn column) {
  return row.cells[static_cast<std::size_t>(column)];
}

std::string BatchCsvHeaderText() {
  std::string header(kLineColumn);
  header += ",";
  header += ColumnName(COLUMN_CUSTOMER);
  header += ",";
  header += ColumnName(COLUMN_PERIOD);
  header += ",";
  header += BillCsvColumns();
  header += ",";
  header += kStatusColumns;
  return header;
}

}  // namespace

std::string TakeRowInputs(const BillRequest& batch, const BatchRow& row, RowInputs& taken) {
  static const BillInputs kStartInputs;
  BillInputs& inputs = taken.inputs;
  inputs = kStartInputs;
  taken.settings = batch.settings;
  try {
    // The row's texts reach every output: they must be UTF-8.
    RequireUtf8(ColumnName(COLUMN_CUSTOMER), Cell(row, COLUMN_CUSTOMER));
    RequireUtf8(ColumnName(COLUMN_PERIOD), Cell(row, COLUMN_PERIOD));
    for (const NumberCell& cell : kNumberCells) {
      const std::string_view text = Cell(row, cell.column);
      if (text.empty()) {
        if (cell.required) return std::string(ColumnName(cell.column)) + ": a number was expected";
        continue;
      }
      TakeNumberText(ColumnName(cell.column), text, cell.field, inputs.*cell.text, inputs);
    }
    std::optional<std::int16_t> rate;
    if (!Cell(row, COLUMN_RATE).empty())
      rate = ParseRate(ColumnName(COLUMN_RATE), Cell(row, COLUMN_RATE));
    if (!Cell(row, COLUMN_METHOD).empty()) {
      taken.settings.calcMethod = ParseMethod(ColumnName(COLUMN_METHOD), Cell(row, COLUMN_METHOD));
    }
    taken.rateGiven = rate.has_value();
    if (NeedsNormalising(inputs)) NormaliseInputs(inputs);
    inputs.selectedRate = ChosenRate(ColumnName(COLUMN_RATE), rate, inputs.billingDemandKw);
  } catch (const UsageError& error) {
    return error.what();
  }
  return {};
}

std::string BillRow(const BillRequest& batch, RowInputs& taken, std::int16_t rate,
                    std::int16_t method, BillResult& bill) {
  taken.inputs.selectedRate = rate;
  taken.settings.calcMethod = method;
  try {
    bill = ComputeBill(batch.family.rates, taken.inputs, taken.settings);
  } catch (const RuntimeError& error) {
    if (error.number() != kErrorOverflow) throw;
    return std::string(kTooLarge);
  }
  return {};
}

std::string_view BatchCsvHeader() {
  static const std::string kHeader = BatchCsvHeaderText() + "\n";
  return kHeader;
}

std::string_view BatchCompareCsvHeader() {
  static const std::string kHeader =
      BatchCsvHeaderText() + "," + std::string(kComparedColumns) + "\n";
  return kHeader;
}

void AppendBatchCsvRow(std::string& out, const BillRequest& batch, const BatchRow& row,
                       const BillInputs& inputs, const ProgramSettings& settings,
                       const BillResult& bill, const ComparedChoice* compared) {
  CsvLine line(out);
  line.Integer(row.line).Text(Cell(row, COLUMN_CUSTOMER)).Text(Cell(row, COLUMN_PERIOD));
  AppendBillCsvFields(line, batch, inputs, settings, bill);
  line.Text(BATCH_STATUS_OK).Empty();
  if (compared != nullptr) {
    line.Flag(compared->cheapest)
        .Integer(compared->bestRate)
        .Text(RateScheduleName(batch, compared->bestRate))
        .Text(MethodKey({compared->bestRate, compared->bestMethod}))
        .Number(CentsText(compared->bestCents))
        .Number(CentsText(compared->savingCents));
  }
  line.End();
}

void AppendRefusedCsvRow(std::string& out, const BatchRow& row, std::string_view why,
                         bool compared) {
  static const std::size_t kBillColumns =
      static_cast<std::size_t>(std::count(BillCsvColumns().begin(), BillCsvColumns().end(), ',')) +
      1;
  CsvLine line(out);
  line.Integer(row.line).Text(Cell(row, COLUMN_CUSTOMER)).Text(Cell(row, COLUMN_PERIOD));
  for (std::size_t i = 0; i < kBillColumns; ++i) line.Empty();
  line.Text(BATCH_STATUS_REFUSED).Text(why);
  if (compared) {
    for (std::size_t i = 0; i < kComparedColumnCount; ++i) line.Empty();
  }
  line.End();
}

void AppendBatchJsonRow(std::string& out, const BillRequest& batch, const BatchRow& row,
                        const BillInputs& inputs, const ProgramSettings& settings,
                        const BillResult& bill, const ComparedChoice* compared) {
  QuotedBill quote = QuotedBillOf(batch.family.rates, inputs, settings, bill);
  quote.inputs.customerName = Cell(row, COLUMN_CUSTOMER);
  nlohmann::json json = QuoteJson(batch, quote);
  json["line"] = row.line;
  json["period"] = Cell(row, COLUMN_PERIOD);
  json["status"] = BATCH_STATUS_OK;
  json["message"] = "";
  if (compared != nullptr) {
    json["cheapest"] = compared->cheapest;
    nlohmann::json best;
    best["rate"] = compared->bestRate;
    best["rate_name"] = RateScheduleName(batch, compared->bestRate);
    best["method"] = MethodKey({compared->bestRate, compared->bestMethod});
    best["total"] = CentsNumber(compared->bestCents);
    best["saving"] = CentsNumber(compared->savingCents);
    json["best"] = best;
  }
  out += json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out += '\n';
}

void AppendRefusedJsonRow(std::string& out, const BatchRow& row, std::string_view why) {
  nlohmann::json json;
  json["schema_version"] = SCHEMA_VERSION;
  json["line"] = row.line;
  json["customer"] = Cell(row, COLUMN_CUSTOMER);
  json["period"] = Cell(row, COLUMN_PERIOD);
  json["status"] = BATCH_STATUS_REFUSED;
  json["message"] = why;
  out += json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out += '\n';
}

}  // namespace torve::cli
