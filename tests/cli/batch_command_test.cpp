#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using cli_testing::SampleDirectory;
using testing::TempDirectory;

constexpr const char* kHeader =
    "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method";

CliRun Batch(const SampleDirectory& data, const std::string& input,
             std::vector<std::string> options = {}) {
  std::vector<std::string> arguments = {"batch", "--dir", data.path()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("-");
  return RunTorve(arguments, input);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The bill fields of `torve quote --format csv` for the same options: its row
// without the customer.
std::string QuotedFields(const SampleDirectory& data, std::vector<std::string> options) {
  options.insert(options.begin(), {"quote", "--dir", data.path(), "--format", "csv"});
  const CliRun quote = RunTorve(options);
  EXPECT_EQ(quote.status, 0) << quote.err;
  const std::string row = Lines(quote.out).at(1);
  return row.substr(row.find(',') + 1);
}

// A byte order mark, CR LF line ends, quoted commas and a quoted line end,
// and seven kinds of bad row among the good ones.
TEST(BatchCommand, RefusedRowsAreReportedWithTheirLinesAndGoodRowsBilled) {
  SampleDirectory data;
  const std::string input = std::string("\xEF\xBB\xBF") + kHeader + "\r\n" +
                            "\"Smith, J\",2026-01,100,50000,0,6,,,\r\n" +               // line 2
                            "Jones,2026-01,250,80000,12.5,0,,medium,shortcut\r\n" +     // 3
                            "Short,2026-01,100,50000\r\n" +                             // 4
                            "Text,2026-01,100,lots,0,,,,\r\n" +                         // 5
                            "Negative,2026-01,-20,5000,0,,,,\r\n" +                     // 6
                            "Wrong rate,2026-01,20,5000,0,,,large,\r\n" +               // 7
                            "\"Two\r\nlines\",2026-02,12000,5000000,0,,744,hlf,\r\n" +  // 8-9
                            "Typo,2026-02,40,4000,0,,,,fast\r\n" +                      // 10
                            ",2026-02,40,,0,,,,\r\n" +                                  // 11
                            "Last,2026-02,1,100,0,,0,,";  // 12, no line end
  const CliRun run = Batch(data, input);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(Lines(run.err),
            (std::vector<std::string>{
                "torve batch: line 4: 4 cells where the header has 9",
                "torve batch: line 5: energy_kwh 'lots': a number was expected",
                "torve batch: line 6: demand_kw '-20': must not be negative",
                "torve batch: line 7: rate Large needs a billing demand of at least 500 kW (the "
                "demand is 20 kW)",
                "torve batch: line 10: method 'fast': standard or shortcut was expected",
                "torve batch: line 11: energy_kwh: a number was expected",
            }));
  // Ten result rows and the header; the quoted line end is written visibly.
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 11u) << run.out;
  EXPECT_EQ(rows[0],
            "line,customer,period,family,rate,rate_name,method,demand_kw,energy_kwh,rkva,"
            "tax_percent,hours_in_month,subtotal,rate_adjustment,sales_tax,total,minimum_bill,"
            "average_cost_cents_per_kwh,status,message");
  EXPECT_EQ(rows[1],
            "2,\"Smith, J\",2026-01," +
                QuotedFields(data, {"--demand", "100", "--energy", "50000", "--tax", "6"}) +
                ",ok,");
  EXPECT_EQ(rows[2], "3,Jones,2026-01," +
                         QuotedFields(data, {"--demand", "250", "--energy", "80000", "--rkva",
                                             "12.5", "--rate", "medium", "--method", "shortcut"}) +
                         ",ok,");
  EXPECT_EQ(rows[3], "4,Short,2026-01,,,,,,,,,,,,,,,,refused,4 cells where the header has 9");
  EXPECT_EQ(rows[5],
            "6,Negative,2026-01,,,,,,,,,,,,,,,,refused,demand_kw '-20': must not be negative");
  // The quoted line end stays in the name, escaped: no cell holds a line end.
  EXPECT_NE(run.out.find("\n8,Two\\r\\nlines,2026-02," +
                         QuotedFields(data, {"--demand", "12000", "--energy", "5000000", "--hours",
                                             "744", "--rate", "hlf"}) +
                         ",ok,\n"),
            std::string::npos);
  // Demand 1 and hours 0 are normalised as the worksheet does: 5 kW, 1 hour.
  EXPECT_EQ(rows.back(),
            "12,Last,2026-02," +
                QuotedFields(data, {"--demand", "1", "--energy", "100", "--hours", "0"}) + ",ok,");
}

TEST(BatchCommand, BadInputAsAWholeIsBadUsage) {
  SampleDirectory data;
  struct Case {
    std::string input;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"", 2, "torve batch: standard input is empty: a header row was expected\n"},
      {"customer,period,demand_kw,energy\n", 2,
       "torve batch: unknown column 'energy' in the header; the columns are "
       "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\n"},
      {"customer,period,demand_kw,energy_kwh\n", 2,
       "torve batch: the header has no column 'rkva'; the columns are "
       "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method (the last four "
       "may be left out)\n"},
      {"customer,customer,period,demand_kw,energy_kwh,rkva\n", 2,
       "torve batch: column 'customer' appears twice in the header\n"},
      {std::string(kHeader) + "\nA,1,100,\"" + std::string(1100000, 'x'), 1,
       "torve batch: line 2: a record runs over 1 MiB; is a quoted field left open?\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Batch(data, c.input);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.err, c.message);
  }
}

// The columns in another order, the optional ones left out.
TEST(BatchCommand, ColumnsAreFoundByTheirNames) {
  SampleDirectory data;
  const CliRun run =
      Batch(data, "rkva,energy_kwh,demand_kw,period,customer\n0,50000,100,Q1,Acme\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out).at(1),
            "2,Acme,Q1," + QuotedFields(data, {"--demand", "100", "--energy", "50000"}) + ",ok,");
}

// JSON Lines in and out: members named like the columns, numbers as written
// or as strings; each result is quote's JSON object with the row's line,
// period, status and message.
TEST(BatchCommand, JsonLinesInAndOut) {
  SampleDirectory data;
  const std::string input =
      "{\"customer\":\"Acme\",\"period\":\"2026-01\",\"demand_kw\":250,\"energy_kwh\":\"50,000\","
      "\"rkva\":5,\"tax_percent\":6,\"rate\":null}\n"
      "\n"
      "{\"customer\":\"Bad\",\"demand_kw\":true}\n"
      "[1,2]\n"
      "{\"customer\":\"Typo\",\"energy\":5}\n"
      "{\"customer\":\"Cut\",\"demand_kw\":\n";
  const CliRun run = Batch(data, input, {"--input-format", "jsonl", "--format", "jsonl"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(Lines(run.err), (std::vector<std::string>{
                                "torve batch: line 3: a string or a number was expected",
                                "torve batch: line 4: an object was expected",
                                "torve batch: line 5: unknown member 'energy'",
                                "torve batch: line 6: not valid JSON at character 31",
                            }));
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 5u);
  nlohmann::json row = nlohmann::json::parse(rows[0]);
  const CliRun quote =
      RunTorve({"quote", "--dir", data.path(), "--format", "json", "--demand", "250", "--energy",
                "50,000", "--rkva", "5", "--tax", "6", "--customer", "Acme"});
  nlohmann::json expected = nlohmann::json::parse(quote.out);
  EXPECT_EQ(row["line"], 1);
  EXPECT_EQ(row["period"], "2026-01");
  EXPECT_EQ(row["status"], "ok");
  for (const char* key : {"line", "period", "status", "message"}) row.erase(key);
  EXPECT_EQ(row, expected);
  const nlohmann::json refused = nlohmann::json::parse(rows[3]);
  EXPECT_EQ(refused["line"], 5);
  EXPECT_EQ(refused["customer"], "Typo");
  EXPECT_EQ(refused["status"], "refused");
  EXPECT_EQ(refused["message"], "unknown member 'energy'");
}

// Every rate the demand allows, under each method; a refused row stays one row.
TEST(BatchCommand, CompareBillsEveryAllowedRateAndMethod) {
  SampleDirectory data;
  const CliRun run = Batch(data,
                           std::string(kHeader) + "\nA,1,31,5000,0,,,,\nB,1,600,abc,0,,,,\n" +
                               "C,1,12000,5000000,0,,744,,\n",
                           {"--compare"});
  EXPECT_EQ(run.status, 3);
  std::vector<std::string> rateAndMethod;
  for (const std::string& row : Lines(run.out)) {
    std::vector<std::string> fields;
    std::istringstream stream(row);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    fields.resize(20);
    rateAndMethod.push_back(fields[0] + " " + fields[4] + " " + fields[6] + " " + fields[18]);
  }
  EXPECT_EQ(rateAndMethod, (std::vector<std::string>{
                               "line rate method status",
                               "2 1 standard ok",
                               "2 1 shortcut ok",
                               "2 2 standard ok",
                               "2 2 shortcut ok",
                               "3   refused",
                               "4 3 standard ok",
                               "4 3 shortcut ok",
                               "4 4 hlf ok",
                           }));
  EXPECT_NE(
      run.out.find("2,A,1," + QuotedFields(data, {"--demand", "31", "--energy", "5000", "--rate",
                                                  "medium", "--method", "shortcut"})),
      std::string::npos);
}

// The fields of a CSV line without quoted fields.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (std::string::size_type comma; (comma = line.find(',', start)) != std::string::npos;
       start = comma + 1) {
    fields.push_back(line.substr(start, comma - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::int64_t Cents(const std::string& money) {
  return std::llround(std::stod(money) * 100);
}

// Each --compare row names its input row's cheapest rate and method (the
// first of equal shown totals) and its saving: its total less the cheapest's.
// The columns of a plain row keep their places; the new ones follow message.
TEST(BatchCommand, CompareRowsCarryTheCheapestAndTheSaving) {
  SampleDirectory data;
  struct Case {
    std::string row;
    // Per result row: rate, method, total, then the six compared columns.
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Small and Medium; Medium's two methods tie and the first is the cheapest.
      {"Bakery,1,31,5000,0,,,,",
       {"1 standard 652.10 0,2,Medium,standard,600.36,51.74",
        "1 shortcut 652.09 0,2,Medium,standard,600.36,51.73",
        "2 standard 600.36 1,2,Medium,standard,600.36,0.00",
        "2 shortcut 600.36 0,2,Medium,standard,600.36,0.00"}},
      // Only Small is allowed; its shortcut is a cent cheaper.
      {"Kiosk,1,20,4000,0,,,,",
       {"1 standard 529.47 0,1,Small,shortcut,529.46,0.01",
        "1 shortcut 529.46 1,1,Small,shortcut,529.46,0.00"}},
      // Only Small; the unrounded totals differ but both show 276.33.
      {"Shed,1,20,2000,0,,,,",
       {"1 standard 276.33 1,1,Small,standard,276.33,0.00",
        "1 shortcut 276.33 0,1,Small,standard,276.33,0.00"}},
      // A refused row: the compared columns are empty too.
      {"Broken,1,600,abc,0,,,,", {"   ,,,,,"}},
      // Large against HLF at 744 hours in the month.
      {"Mill,1,12000,5000000,0,,744,,",
       {"3 standard 422435.97 1,3,Large,standard,422435.97,0.00",
        "3 shortcut 422435.97 0,3,Large,standard,422435.97,0.00",
        "4 hlf 480910.49 0,3,Large,standard,422435.97,58474.52"}},
  };
  std::string input = std::string(kHeader) + "\n";
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    input += c.row + "\n";
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  }
  const CliRun run = Batch(data, input, {"--compare"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "torve batch: line 5: energy_kwh 'abc': a number was expected\n");
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), expected.size() + 1) << run.out;
  EXPECT_EQ(rows[0], Lines(Batch(data, kHeader).out).at(0) +
                         ",cheapest,best_rate,best_rate_name,best_method,best_total,saving");
  std::vector<std::string> got;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> fields = Fields(rows[i]);
    ASSERT_EQ(fields.size(), 26u) << rows[i];
    std::string compared = fields[20];
    for (std::size_t f = 21; f < 26; ++f) compared += "," + fields[f];
    got.push_back(fields[4] + " " + fields[6] + " " + fields[15] + " " + compared);
    // The saving is the difference of the shown totals.
    if (fields[18] != "ok") {
      EXPECT_EQ(fields[18], "refused");
      continue;
    }
    EXPECT_EQ(Cents(fields[25]), Cents(fields[15]) - Cents(fields[24])) << rows[i];
  }
  EXPECT_EQ(got, expected);

  // The same rows as JSON Lines: "cheapest" and "best" added; a refused row
  // stays as it is.
  const CliRun json = Batch(data, input, {"--compare", "--format", "jsonl"});
  const std::vector<std::string> objects = Lines(json.out);
  ASSERT_EQ(objects.size(), expected.size());
  const nlohmann::json first = nlohmann::json::parse(objects[1]);
  EXPECT_EQ(first["cheapest"], false);
  EXPECT_EQ(first["best"], nlohmann::json::parse("{\"rate\":2,\"rate_name\":\"Medium\","
                                                 "\"method\":\"standard\",\"total\":600.36,"
                                                 "\"saving\":51.73}"));
  EXPECT_EQ(nlohmann::json::parse(objects[4])["best"]["method"], "shortcut");
  EXPECT_EQ(nlohmann::json::parse(objects[5])["cheapest"], true);
  const nlohmann::json refused = nlohmann::json::parse(objects[8]);
  EXPECT_EQ(refused["status"], "refused");
  EXPECT_FALSE(refused.contains("best"));
  EXPECT_FALSE(refused.contains("cheapest"));
  EXPECT_EQ(nlohmann::json::parse(objects[11])["best"]["saving"], 58474.52);
}

// A year of a bakery at 31 kW (Small or Medium) on Small, the standard method
// (DEFAULT.DAT's), with 6 % tax. January by hand, Small: steps 25 x .135 = 3.38
// and 2975 x .114 = 339.15, base 15, fuel 3000 x .0185 = 55.50, subtotal 413.03;
// adjustment floor(1.5 x 413.03) = 6.19; tax floor(406.84 x 6 + .5) = 24.41;
// total 431.25. Medium: 3000 x .098 = 294, base 45, fuel 55.50, subtotal
// 394.50, adjustment 5.91, tax 23.32, total 411.91. The other months likewise;
// the totals below are the sums of the twelve bills under each rate and method.
TEST(BatchCommand, SummaryTotalsAYearUnderEachRateAndMethod) {
  SampleDirectory data;
  std::string input = std::string(kHeader) + "\n";
  const int energies[] = {3000, 4500, 6000, 7500, 9000, 9500, 9000, 8000, 6500, 5000, 4000, 3500};
  int month = 1;
  for (const int energy : energies) {
    input += "Northgate Bakery,2026-" + std::to_string(month++) + ",31," + std::to_string(energy) +
             ",0,6,,small,\n";
  }
  input += "Quarry,2026-01,600,300000,0,,,,\nQuarry,2026-02,600,x,0,,,,\n";
  const CliRun run = Batch(data, input, {"--summary"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "torve batch: line 15: energy_kwh 'x': a number was expected\n");
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 3u) << run.out;
  EXPECT_EQ(rows[0],
            "customer,rows,refused_rows,named_total,small_standard,small_shortcut,"
            "medium_standard,medium_shortcut,large_standard,large_shortcut,hlf,best_rate,"
            "best_rate_name,best_method,best_total,saving,status,message");
  EXPECT_EQ(rows[1],
            "Northgate Bakery,12,0,10181.20,10181.20,10181.09,9158.03,9158.03,,,,2,Medium,"
            "standard,9158.03,1023.17,ok,");
  // Large only, both methods alike; the refused month is left out and named.
  EXPECT_NE(QuotedFields(data, {"--demand", "600", "--energy", "300000"}).find(",25490.82,"),
            std::string::npos);
  EXPECT_EQ(rows[2],
            "Quarry,1,1,25490.82,,,,,25490.82,25490.82,,3,Large,standard,25490.82,0.00,partial,"
            "\"1 row refused, not in the totals: line 15\"");
}

TEST(BatchCommand, ThreadsGiveTheSameBytes) {
  SampleDirectory data;
  std::string input = std::string(kHeader) + "\n";
  const int demands[] = {3, 20, 31, 100, 510, 900, 12000};
  for (int i = 0; i < 20000; ++i) {
    const int demand = demands[i % 7];
    input += "Customer " + std::to_string(i % 37) + ",2026-" + std::to_string(i % 12 + 1) + "," +
             std::to_string(demand) + "," + std::to_string(demand * (i % 650)) + "," +
             (i % 11 == 0 ? "bad" : "0") + "," + std::to_string(i % 9) + ",,,\n";
  }
  for (const std::vector<std::string>& mode : std::vector<std::vector<std::string>>{
           {}, {"--compare"}, {"--summary"}, {"--format", "jsonl"}}) {
    std::vector<std::string> one = mode;
    one.insert(one.end(), {"-j", "1"});
    std::vector<std::string> four = mode;
    four.insert(four.end(), {"-j", "4"});
    const CliRun single = Batch(data, input, one);
    const CliRun threaded = Batch(data, input, four);
    EXPECT_EQ(single.status, 3);
    EXPECT_GT(single.out.size(), mode.empty() ? 1000000u : 2000u);
    EXPECT_TRUE(single.out == threaded.out) << ::testing::PrintToString(mode);
    EXPECT_TRUE(single.err == threaded.err) << ::testing::PrintToString(mode);
    EXPECT_EQ(single.status, threaded.status);
  }
}

}  // namespace
}  // namespace torve
