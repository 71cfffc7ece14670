/*
 * Turns the cells of one batch row into bill inputs, bills them, and writes the outcome as a CSV
 * line. TakeRowInputs fills a RowInputs, BillRow bills it under a given rate and method, and the
 * append functions write a billed or a refused row. A row that cannot be billed is reported as
 * returned text, empty for success, which fits the message column. The headers and the rows are
 * built separately, so their columns must be kept in the same order and number by hand.
 */
#include "cli/batch_rows.h"

#include <algorithm>
#include <optional>

#include "cli/command_line.h"
#include "cli/quoted_bill.h"
#include "engine/bill_engine.h"
#include "engine/rate_eligibility.h"
#include "engine/rate_method.h"
#include "platform/runtime_error.h"
#include "screen/numeric_value.h"
#include "ui/worksheet_layout.h"

namespace torve::cli {

namespace {

constexpr std::string_view kLineColumn = "line";
constexpr std::string_view kStatusColumns = "status,message";
constexpr std::string_view kComparedColumns =
    "cheapest,best_rate,best_rate_name,best_method,best_total,saving";
// Commas plus one: five commas give six columns, the number of fields AppendBatchCsvRow writes for
// a comparison.
constexpr std::size_t kComparedColumnCount =
    static_cast<std::size_t>(std::ranges::count(kComparedColumns, ',')) + 1;
constexpr std::string_view kTooLarge = "an amount of the bill is too large for the calculation";

// The number cells and the worksheet fields they are typed into.
struct NumberCell {
  BatchColumn column;
  std::int16_t field;
  std::string BillInputs::*text;
  bool required;
  std::int32_t BillInputs::*whole;  // the whole number the bill takes, or nullptr
  std::string_view unit;
};
// Cells are checked in this order and the first problem ends the row, so a row lacking both demand
// and energy is refused for its demand.
constexpr NumberCell kNumberCells[] = {
    {COLUMN_DEMAND, FIELD_BILLING_DEMAND, &BillInputs::billingDemandText, true,
     &BillInputs::billingDemandKw, "kW"},
    {COLUMN_ENERGY, FIELD_ENERGY, &BillInputs::energyText, true, &BillInputs::energyKwh, "kWh"},
    {COLUMN_RKVA, FIELD_EXCESS_REACTIVE, &BillInputs::excessReactiveText, false, nullptr, ""},
    {COLUMN_TAX, FIELD_TAX_PERCENT, &BillInputs::taxPercentText, false, nullptr, ""},
    {COLUMN_HOURS, FIELD_HOURS_IN_MONTH, &BillInputs::hoursInMonthText, false, nullptr, ""},
};
// The most tax --strict takes, in percent.
constexpr double kMostStrictTaxPercent = 100;
// The size of the stack buffer a number is ungrouped in. A longer text skips that step and keeps
// its commas.
constexpr std::size_t kLongestGroupedNumber = 32;

std::string_view ColumnName(BatchColumn column) {
  return BATCH_COLUMN_NAMES[static_cast<std::size_t>(column)];
}

std::string_view Cell(const BatchRow& row, BatchColumn column) {
  return row.cells[static_cast<std::size_t>(column)];
}

// Ends without a newline so that the compare header can add its columns.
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

// taken is ready for BillRow only when the returned text is empty; after a refusal it holds
// whatever was set before the bad cell.
std::string TakeRowInputs(const BillRequest& batch, const BatchRow& row, RowInputs& taken,
                          bool strict) {
  static const BillInputs kStartInputs;
  BillInputs& inputs = taken.inputs;
  // Starts from fresh values so that a RowInputs used again keeps nothing of the row before.
  // Optional cells left blank stay at these values.
  inputs = kStartInputs;
  taken.settings = batch.settings;
  taken.warning.clear();
  // The helpers below report a bad cell by raising UsageError, which becomes the returned reason;
  // other exceptions pass through.
  try {
    // The row's texts reach every output: they must be UTF-8.
    RequireUtf8(ColumnName(COLUMN_CUSTOMER), Cell(row, COLUMN_CUSTOMER));
    RequireUtf8(ColumnName(COLUMN_PERIOD), Cell(row, COLUMN_PERIOD));
    for (const NumberCell& cell : kNumberCells) {
      const std::string_view name = ColumnName(cell.column);
      const std::string_view written = TrimBlanks(Cell(row, cell.column));
      if (written.empty()) {
        if (cell.required) return std::string(name) + ": a number was expected";
        continue;
      }
      // A grouped number as a spreadsheet writes it: the field holds its digits, not its commas.
      std::string_view text = written;
      // text may point into this buffer, so it is good only until the end of this turn of the
      // loop.
      char ungrouped[kLongestGroupedNumber];
      if (text.find(',') != std::string_view::npos && text.size() <= sizeof ungrouped &&
          CommasFormGroups(text)) {
        // 1,250 becomes 1250, four characters. written keeps the commas, so messages quote the
        // cell as the input has it.
        char* end = std::remove_copy(text.begin(), text.end(), ungrouped, ',');
        text = std::string_view(ungrouped, static_cast<std::size_t>(end - ungrouped));
      }
      // Must come before the checks below, which read the converted numbers out of inputs.
      TakeNumberText(name, text, cell.field, inputs.*cell.text, inputs);
      const auto quoted = [&] { return std::string(name) + " '" + std::string(written) + "'"; };
      // The decimal point itself is the test, so 500.0 counts here as 500.4 does.
      if (cell.whole != nullptr && text.find('.') != std::string_view::npos) {
        // As the worksheet bills it, to the nearest whole unit; said, or refused with --strict.
        if (strict) return quoted() + ": the bill takes whole " + std::string(cell.unit);
        // A demand of 100.6 gives: demand_kw '100.6' taken as 101 kW: the bill takes whole kW.
        const std::string note = quoted() + " taken as " + std::to_string(inputs.*cell.whole) +
                                 " " + std::string(cell.unit) + ": the bill takes whole " +
                                 std::string(cell.unit);
        // Demand and energy can both leave a note; the two are joined into one message.
        if (!taken.warning.empty()) taken.warning += "; ";
        taken.warning += note;
      }
      if (strict && cell.column == COLUMN_TAX) {
        if (text.find_first_of("eE") != std::string_view::npos)
          return quoted() + ": written with an exponent";
        // Exactly 100 passes.
        if (inputs.taxPercent > kMostStrictTaxPercent) return quoted() + ": over 100 %";
      }
    }
    std::optional<std::int16_t> rate;
    const std::string_view rateText = TrimBlanks(Cell(row, COLUMN_RATE));
    const std::string_view methodText = TrimBlanks(Cell(row, COLUMN_METHOD));
    if (!rateText.empty()) rate = ParseRate(ColumnName(COLUMN_RATE), rateText);
    // A blank method leaves the one copied from the batch's settings.
    if (!methodText.empty()) {
      taken.settings.calcMethod = ParseMethod(ColumnName(COLUMN_METHOD), methodText);
    }
    // selectedRate is set whether or not the row names a rate, so this flag alone tells the two
    // cases apart.
    taken.rateGiven = rate.has_value();
    // Done before the demand is handed to ChosenRate, so that the rate is chosen from the
    // normalised inputs.
    if (NeedsNormalising(inputs)) NormaliseInputs(inputs);
    inputs.selectedRate = ChosenRate(ColumnName(COLUMN_RATE), rate, inputs.billingDemandKw);
  } catch (const UsageError& error) {
    return error.message();
  }
  return {};
}

// Overwrites the rate and method in taken and leaves the rest to ComputeBill, so one taken row can
// be billed again under another choice. The last choice stays in it, even after a failure.
std::string BillRow(const BillRequest& batch, RowInputs& taken, std::int16_t rate,
                    std::int16_t method, BillResult& bill) {
  taken.inputs.selectedRate = rate;
  taken.settings.calcMethod = method;
  try {
    bill = ComputeBill(batch.family.rates, taken.inputs, taken.settings);
  } catch (const RuntimeError& error) {
    // Only an overflow is the row's own fault; another runtime error goes on to the caller
    // unchanged.
    if (error.number() != kErrorOverflow) throw;
    return std::string(kTooLarge);
  }
  return {};
}

std::string_view BatchCsvHeader() {
  // Static, as the returned view points into it.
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
                       const BillResult& bill, std::string_view warning,
                       const ComparedChoice* compared) {
  CsvLine line(out);
  // The order of fields from here on must follow BatchCsvHeaderText.
  line.Integer(row.line).Text(Cell(row, COLUMN_CUSTOMER)).Text(Cell(row, COLUMN_PERIOD));
  AppendBillCsvFields(line, batch, inputs, settings, bill);
  line.Word(BATCH_STATUS_OK).Text(warning);
  if (compared != nullptr) {
    // These six fields follow kComparedColumns in order.
    line.Flag(compared->cheapest)
        .Integer(compared->bestRate)
        .Text(RateScheduleName(batch, compared->bestRate))
        .Word(MethodKey({compared->bestRate, compared->bestMethod}))
        .Cents(compared->bestCents)
        .Cents(compared->savingCents);
  }
  // Neither header function names these columns, since they differ from input to input.
  for (const std::string_view cell : row.passedThrough) line.Text(cell);
  line.End();
}

void AppendRefusedCsvRow(std::string& out, const BatchRow& row, std::string_view why,
                         bool compared) {
  // Counted from the column list itself, so a refused row keeps its width when the bill gains a
  // column.
  static const std::size_t kBillColumns =
      static_cast<std::size_t>(std::count(BillCsvColumns().begin(), BillCsvColumns().end(), ',')) +
      1;
  CsvLine line(out);
  line.Integer(row.line).Text(Cell(row, COLUMN_CUSTOMER)).Text(Cell(row, COLUMN_PERIOD));
  // Empty fields stand in for the bill, keeping status and message in the columns they have on a
  // billed row.
  for (std::size_t i = 0; i < kBillColumns; ++i) line.Empty();
  line.Text(BATCH_STATUS_REFUSED).Text(why);
  if (compared) {
    for (std::size_t i = 0; i < kComparedColumnCount; ++i) line.Empty();
  }
  for (const std::string_view cell : row.passedThrough) line.Text(cell);
  line.End();
}

}  // namespace torve::cli
