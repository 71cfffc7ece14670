#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;

const std::string kFixtures = TORVE_SOURCE_DIR "/tests/cli/spreadsheet/";

// CSV as spreadsheets write it: each file holds plain.csv's rows in another
// dress (or adds its own columns and numbers), and gives the expected rows of
// batch, --compare and --summary.
TEST(SpreadsheetCsv, EachDressGivesTheExpectedRows) {
  testing::TempDirectory data;
  data.CopySampleData();
  struct Case {
    const char* file;
    const char* expected;  // the name of its expected/ files
  };
  const Case cases[] = {
      {"plain.csv", "plain"},
      {"mixed_case.csv", "plain"},               // Customer, PERIOD, " Demand_kW "
      {"semicolon.csv", "plain"},                // ; found from the header
      {"tab.tsv", "plain"},                      // tab found from the header
      {"bom_crlf.csv", "plain"},                 // byte order mark, CR LF
      {"trailing_empty.csv", "plain"},           // ",," after every row, an empty row
      {"grouped.csv", "plain"},                  // "1,234,567", " 100 "
      {"account_number.csv", "account_number"},  // passed through after ours
      {"fraction.csv", "fraction"},              // 60.000 and 100.4 billed with a warning
  };
  const std::vector<std::pair<const char*, std::vector<std::string>>> modes = {
      {"batch", {}}, {"compare", {"--compare"}}, {"summary", {"--summary"}}};
  for (const Case& c : cases) {
    for (const auto& [mode, options] : modes) {
      SCOPED_TRACE(std::string(c.file) + ", " + mode);
      std::vector<std::string> arguments = {"batch", "--dir", data.path().string()};
      arguments.insert(arguments.end(), options.begin(), options.end());
      arguments.push_back(kFixtures + c.file);
      const CliRun run = RunTorve(arguments);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out,
                testing::FileContents(kFixtures + "expected/" + c.expected + "." + mode + ".csv"));
    }
  }
}

// --strict refuses what would be billed with a warning, and a tax over 100 %
// or written with an exponent.
TEST(SpreadsheetCsv, StrictRefusesFractionsAndOddTaxes) {
  testing::TempDirectory data;
  data.CopySampleData();
  const CliRun run =
      RunTorve({"batch", "--dir", data.path().string(), "--strict", kFixtures + "fraction.csv"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, testing::FileContents(kFixtures + "expected/fraction.strict.csv"));
}

// The delimiter given, the header's blanks and case, columns passed through
// to JSON Lines under their own names, and a summary's warnings on stderr.
TEST(SpreadsheetCsv, DelimiterOptionPassedColumnsInJsonAndSummaryWarnings) {
  testing::TempDirectory data;
  data.CopySampleData();
  const std::string directory = data.path().string();
  const std::string input =
      " CUSTOMER ;Period;Demand_KW;energy_kwh;rkva;Account\nAcme;Q1;100;60.5;0;A-1\n";
  const CliRun given = RunTorve({"batch", "--dir", directory, "--delimiter", ";", "-"}, input);
  const CliRun found = RunTorve({"batch", "--dir", directory, "-"}, input);
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.out, found.out);
  EXPECT_NE(given.out.find(",ok,energy_kwh '60.5' taken as 60 kWh: the bill takes whole kWh,A-1\n"),
            std::string::npos)
      << given.out;
  // Given as a comma, the header is one unknown column: no column of ours.
  const CliRun comma = RunTorve({"batch", "--dir", directory, "--delimiter", ",", "-"}, input);
  EXPECT_EQ(comma.status, 2);

  const CliRun json = RunTorve({"batch", "--dir", directory, "--format", "jsonl", "-"}, input);
  EXPECT_NE(json.out.find("\"Account\":\"A-1\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"message\":\"energy_kwh '60.5' taken as 60 kWh"), std::string::npos);

  const CliRun summary = RunTorve({"batch", "--dir", directory, "--summary", "-"}, input);
  EXPECT_EQ(summary.status, 0);
  EXPECT_EQ(summary.err,
            "torve batch: line 2: warning: energy_kwh '60.5' taken as 60 kWh: the bill takes whole "
            "kWh\n");
}

}  // namespace
}  // namespace torve
