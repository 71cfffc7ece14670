#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "billing/bill_lines.h"
#include "cli/bill_request.h"
#include "cli/csv_writer.h"
#include "screen/money_text.h"
#include "state/bill_result.h"

namespace torve::cli {

// JSON objects keep their members in the order written.
using Json = nlohmann::ordered_json;

// JSON documents of every subcommand carry this, as this member.
inline constexpr int SCHEMA_VERSION = 1;
inline constexpr std::string_view SCHEMA_VERSION_MEMBER = "schema_version";

// An object holding the schema version, the first member of every JSON
// document and JSON Lines row (JsonType: Json, or nlohmann::json for rows whose
// keys are sorted).
template <typename JsonType = Json>
JsonType VersionedJson() {
  JsonType json;
  json[SCHEMA_VERSION_MEMBER] = SCHEMA_VERSION;
  return json;
}

// The decimals the worksheet shows: the cents of money, tenths of a cent of
// the average cost, tenths of an hour of the hours use, tenths of a percent
// of the load factor.
inline constexpr int MONEY_DECIMALS = 2;
inline constexpr int AVERAGE_COST_DECIMALS = 1;
inline constexpr int HOURS_USE_DECIMALS = 1;
inline constexpr int LOAD_FACTOR_DECIMALS = 1;

// A computed bill with what its panel shows.
struct QuotedBill {
  BillInputs inputs;
  ProgramSettings settings;
  BillResult bill;
  BillPanel panel = BillPanel::kStandard;
  BillLines lines;
};

// The engine's bill of the request's inputs under its settings.
QuotedBill QuoteBill(const BillRequest& request);
// A bill already computed from these inputs and settings, with its panel and lines.
QuotedBill QuotedBillOf(const RateData& rates, const BillInputs& inputs,
                        const ProgramSettings& settings, const BillResult& bill);

// The hours use as row 8 shows it: cut, not rounded, to one decimal.
double ShownHoursUse(float hoursUse);

// Money as the worksheet shows it: a JSON number with the shown cents.
Json MoneyJson(double dollars);
// A number with the decimals a picture shows.
Json ShownJson(double value, int decimals);
// Whole cents as the number a JSON document writes with CentsText's digits.
double CentsNumber(std::int64_t cents);

// A JSON object with the schema version, the family and the request's inputs.
Json RequestJson(const BillRequest& request);
// The same for a bill's own inputs (a batch row's).
Json InputsJson(const std::string& familyName, const BillInputs& inputs);

// The quote as readable text: the inputs, then the panel's items.
std::string QuoteText(const BillRequest& request, const QuotedBill& quote);

// The quote's CSV header and row.
std::string QuoteCsvHeader();
// The columns of a bill after its customer ("family,rate,...") and their
// fields, shared by quote and batch rows.
std::string_view BillCsvColumns();
void AppendBillCsvFields(CsvLine& line, const BillRequest& request, const BillInputs& inputs,
                         const ProgramSettings& settings, const BillResult& bill);
std::string QuoteCsvRow(const BillRequest& request, const QuotedBill& quote);

}  // namespace torve::cli
