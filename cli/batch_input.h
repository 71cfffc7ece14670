#pragma once

#include <array>
#include <cstdint>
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
};

// Where each column stands in the records of a CSV input, from its header.
class CsvLayout {
 public:
  // Raises UsageError for an unknown or repeated column or a required one missing.
  explicit CsvLayout(const std::vector<std::string_view>& header);

  // The row's cells from a record's fields, or why they do not make a row.
  std::string TakeRow(const std::vector<std::string_view>& fields, BatchRow& row) const;

 private:
  std::vector<int> columnOfField_;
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
