#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torve::cli {

// The columns of a batch input, in their documented order.
enum BatchColumn : int {
  COLUMN_CUSTOMER,
  COLUMN_PERIOD,
  COLUMN_DEMAND,
  COLUMN_ENERGY,
  COLUMN_RKVA,
  COLUMN_TAX,
  COLUMN_HOURS,
  COLUMN_RATE,
  COLUMN_METHOD,
  BATCH_COLUMN_COUNT
};
inline constexpr std::array<std::string_view, BATCH_COLUMN_COUNT> BATCH_COLUMN_NAMES = {
    "customer",    "period", "demand_kw", "energy_kwh", "rkva",
    "tax_percent", "hours",  "rate",      "method"};
// The first columns must be there; the others may be left out, and their empty cells default.
inline constexpr int REQUIRED_BATCH_COLUMNS = COLUMN_RKVA + 1;

// The cells of one input row by column; a column the input does not have is empty.
struct BatchRow {
  std::int64_t line = 0;
  std::array<std::string_view, BATCH_COLUMN_COUNT> cells{};
  // The cells of the columns that are none of ours, in the header's order.
  std::span<const std::string_view> passedThrough;
  std::span<const std::string> passedThroughNames;
  // Every cell empty or blank, as a spreadsheet writes an empty row: no row at all.
  bool blank = false;
};

// Blanks (spaces and tabs) taken off both ends.
std::string_view TrimBlanks(std::string_view text);

// Where each column stands in the records of a CSV input, from its header.
// Header names match ours whatever their case and the blanks around them; a
// column with an empty name is ignored, one with another name is passed
// through to the output as it stands.
class CsvLayout {
 public:
  // Raises UsageError for a repeated column or a required one missing.
  explicit CsvLayout(const std::vector<std::string_view>& header);

  // The row's cells from a record's fields (passedThrough holds the cells
  // that row.passedThrough names), or why they do not make a row. A row may
  // leave out the ignored columns at its end, or add empty cells.
  std::string TakeRow(const std::vector<std::string_view>& fields, BatchRow& row,
                      std::vector<std::string_view>& passedThrough) const;

  // The names of the columns passed through, as the header writes them.
  const std::vector<std::string>& PassedThroughNames() const { return passedThroughNames_; }

 private:
  // Per field: one of our columns, a meter column (-2 to -4), kIgnored, or
  // kPassedThrough less the passed column's index.
  static constexpr int kIgnored = -5;
  static constexpr int kPassedThrough = -6;
  std::vector<int> columnOfField_;
  std::vector<std::string> passedThroughNames_;
  // The fields a row needs: up to the last one not ignored.
  std::size_t neededFields_ = 0;
};

// Reads the cells of JSON Lines records: one object per line, its members
// named like the CSV columns, each a string, a number (taken as written) or null.
class JsonRowReader {
 public:
  // The row's cells from a record (they point into this reader until the next
  // call), or why the record does not make a row.
  std::string TakeRow(std::string_view record, BatchRow& row);

 private:
  std::array<std::string, BATCH_COLUMN_COUNT> texts_;
};

}  // namespace torve::cli
