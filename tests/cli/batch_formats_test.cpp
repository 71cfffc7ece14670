/*
 * Runs torve batch on one generated CSV of 600 rows, once for CSV output and once for JSON Lines,
 * and checks that both say the same, with and without --compare. VariedInput makes the rows,
 * CsvRows parses the CSV output back into fields, JsonOf finds the JSON value for a column and
 * Alike compares the two. Rows are paired by position, so both outputs must keep the same order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/csv_reader.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;

// Rows of every rate and method, fractions of RKVA and tax, hours, names
// that need quoting, and refused rows among them.
std::string VariedInput() {
  std::string input = "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\n";
  const char* demands[] = {"3", "20", "31", "100", "510", "900", "12000", "bad"};
  const char* rates[] = {"", "small", "medium", "large", "hlf", "2"};
  const char* methods[] = {"", "standard", "shortcut"};
  const char* rkva[] = {"0", "12.5", "0.04", ""};
  const char* taxes[] = {"", "6", "6.25", "0.5"};
  const char* hours[] = {"", "744", "1", "1500"};
  // The lists advance at different strides, so their values combine: rkva, tax and hours go
  // through all 64 combinations in 64 rows, rate and method through all 18 in 18. Row 5 is 2026-6,
  // 900 kW, 39595 kWh, rkva 12.5, tax 6, no hours, rate 2, no method. One row in eight has the
  // demand "bad", 75 in all.
  for (int i = 0; i < 600; ++i) {
    input += (i % 5 == 0 ? "\"Smith, \"\"J\"\"\"" : "Customer " + std::to_string(i % 13)) +
             ",2026-" + std::to_string(i % 12 + 1) + "," + demands[i % 8] + "," +
             std::to_string((i * 7919) % 6000000) + "," + rkva[i % 4] + "," + taxes[i / 4 % 4] +
             "," + hours[i / 16 % 4] + "," + rates[i % 6] + "," + methods[i / 6 % 3] + "\n";
  }
  return input;
}

// A newline ends a row unless it is inside quotes. A doubled quote flips the flag twice and so
// leaves it as it was. Text after the last newline is not returned.
std::vector<std::vector<std::string>> CsvRows(std::string text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] != '\n' || quoted) continue;
    const std::string_view problem = SplitCsvFields(text.data() + start, text.data() + i, fields);
    EXPECT_TRUE(problem.empty()) << problem;
    // Copied into strings, as fields is reused for the next row and text is gone when the function
    // returns.
    rows.emplace_back(fields.begin(), fields.end());
    start = i + 1;
  }
  return rows;
}

// The JSON member a CSV column stands for: the bill's amounts are its lines.
nlohmann::json JsonOf(const nlohmann::json& row, const std::string& column) {
  // A bill without the line counts as 0.0, so its CSV column must then read as zero.
  const auto line = [&](const char* label) -> nlohmann::json {
    for (const nlohmann::json& item : row["lines"]) {
      if (item["label"] == label) return item["amount"];
    }
    return 0.0;
  };
  if (column == "rate_adjustment") return line("Rate Adjustment");
  if (column == "sales_tax") return line("Sales Tax");
  return row.contains(column) ? row[column] : nlohmann::json();
}

// A CSV field and a JSON value alike: the same text, number, flag or nothing.
bool Alike(const std::string& field, const nlohmann::json& value) {
  if (value.is_null()) return field.empty();
  if (value.is_string()) return field == value.get<std::string>();
  if (value.is_boolean()) return field == (value.get<bool>() ? "1" : "0");
  // Needed before strtod, which turns an empty string into 0 with nothing left over: an empty
  // field would pass for a JSON 0.
  if (field.empty()) return false;
  char* end = nullptr;
  const double number = std::strtod(field.c_str(), &end);
  return *end == '\0' && number == value.get<double>();
}

// JSON Lines rows hold what the CSV rows hold, field by field, for every
// column of the CSV, billed and refused rows alike.
TEST(BatchFormats, JsonLinesRowsEqualCsvRowsFieldByField) {
  testing::TempDirectory data;
  data.CopySampleData();
  const std::string input = VariedInput();
  for (const std::vector<std::string>& mode :
       std::vector<std::vector<std::string>>{{}, {"--compare"}}) {
    std::vector<std::string> arguments = {"batch", "--dir", data.path().string()};
    arguments.insert(arguments.end(), mode.begin(), mode.end());
    arguments.push_back("-");
    const CliRun csv = RunTorve(arguments, input);
    // Goes in before the last argument, so that "-" stays at the end.
    arguments.insert(arguments.end() - 1, {"--format", "jsonl"});
    const CliRun json = RunTorve(arguments, input);
    EXPECT_EQ(csv.status, 3);
    EXPECT_EQ(json.status, 3);
    EXPECT_EQ(csv.err, json.err);
    const std::vector<std::vector<std::string>> rows = CsvRows(csv.out);
    std::vector<std::string> objects;
    for (std::size_t start = 0, end; (end = json.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
      objects.push_back(json.out.substr(start, end - start));
    }
    ASSERT_EQ(rows.size(), objects.size() + 1);
    const std::vector<std::string>& header = rows.front();
    std::size_t refused = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const nlohmann::json object = nlohmann::json::parse(objects[r - 1]);
      const bool billed = object["status"] == "ok";
      refused += billed ? 0 : 1;
      for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string& column = header[c];
        // This has to come before JsonOf, whose const lookup of "lines" needs the key to be there.
        if (!billed && rows[r][c].empty()) continue;  // a refused row's empty bill fields
        nlohmann::json value = JsonOf(object, column);
        // A compared row's choice is an object of its own.
        if (column == "best_rate") value = object["best"]["rate"];
        if (column == "best_rate_name") value = object["best"]["rate_name"];
        if (column == "best_method") value = object["best"]["method"];
        if (column == "best_total") value = object["best"]["total"];
        if (column == "saving") value = object["best"]["saving"];
        EXPECT_TRUE(Alike(rows[r][c], value))
            << "line " << rows[r][0] << ", " << column << ": CSV '" << rows[r][c] << "', JSON "
            << value.dump();
      }
    }
    // Keeps the test from passing with hardly a refused row to compare.
    EXPECT_GT(refused, 10u);
  }
}

}  // namespace
}  // namespace torve
