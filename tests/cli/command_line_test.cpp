/*
 * Runs the quote, compare and curve subcommands on a fresh copy of the sample family and checks
 * status, messages and figures. Status 2 stands for a command line or an input that cannot be
 * taken, status 1 for files that cannot be read or written, and refused input leaves stdout empty.
 * JSON output is parsed and compared by value, CSV by its text. Each test has a folder of its own,
 * so it may damage, add or remove files without touching another test.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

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

// Builds the arguments without running them; RunTorve adds the program name in front. The options
// go after --dir, so a test lists only what matters to it.
std::vector<std::string> Quote(const SampleDirectory& data, std::vector<std::string> options) {
  std::vector<std::string> arguments = {"quote", "--dir", data.path()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

TEST(CommandLine, RefusesWhatTheWorksheetWouldNotTakeWithStatusTwo) {
  SampleDirectory data;
  struct Case {
    std::vector<std::string> options;
    const char* message;
  };
  // The length and the size of a number are separate limits: 1234567 has seven characters where
  // six are allowed, while 1e10 is short enough but too large in value. The rate limits overlap,
  // Small up to 31 kW and Medium from 30 kW, so the demands of 20 and 600 lie clearly outside. The
  // name "s" is taken as Small.
  const Case cases[] = {
      {{"--demand", "abc"}, "--demand 'abc': a number was expected"},
      {{"--energy", "12.5kW"}, "--energy '12.5kW': a number was expected"},
      {{"--demand", "1234567"}, "--demand '1234567': the field takes at most 6 characters"},
      {{"--energy", "1e10"}, "--energy '1e10': too large for its field"},
      {{"--rkva", "1e39"}, "--rkva '1e39': too large for its field"},
      {{"--demand", "-20"}, "--demand '-20': must not be negative"},
      {{"--demand", "20", "--rate", "medium"},
       "--rate Medium needs a billing demand of at least 30 kW (the demand is 20 kW)"},
      {{"--demand", "600", "--rate", "s"},
       "--rate Small needs a billing demand of at most 31 kW (the demand is 600 kW)"},
      {{"--rate", "huge"}, "--rate 'huge': small, medium, large or hlf was expected"},
      {{"--method", "fast"}, "--method 'fast': standard or shortcut was expected"},
      {{"--family", "XX"}, "no family XX (FILXX.DAT) in the directory; it holds ZR"},
      {{"--format", "xml"}, "--format"},
      {{"--no-such-option"}, "--no-such-option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CliRun run = RunTorve(Quote(data, c.options));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // No subcommand at all is bad usage as well, just like an unknown one.
  EXPECT_EQ(RunTorve({}).status, 2);
  EXPECT_EQ(RunTorve({"nonsense"}).status, 2);
}

TEST(CommandLine, DataFileFailuresEndWithStatusOne) {
  TempDirectory empty;
  CliRun run = RunTorve({"quote", "--dir", empty.path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no FIL*.DAT files found"), std::string::npos) << run.err;

  SampleDirectory damaged;
  damaged.directory.Write("ZRMEDIUM.DAT", "\"Effective\",\"Medium\"\r\n1.1,abc\r\n");
  run = RunTorve(Quote(damaged, {"--demand", "250"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("a data file is damaged or incomplete"), std::string::npos) << run.err;

  SampleDirectory data;
  // The folders no/such do not exist, so the output file cannot be opened. The bill itself is
  // fine, which makes this a file failure with status 1 and not bad usage.
  run = RunTorve(Quote(data, {"-o", (data.directory.path() / "no" / "such" / "file").string()}));
  EXPECT_EQ(run.status, 1);
}

TEST(CommandLine, SeveralFamiliesNeedTheFamilyOption) {
  SampleDirectory data;
  // A second catalogue is enough to make a second family. It names the same rate files as the
  // first, so nothing else has to be copied.
  data.directory.Write("FILXY.DAT", data.directory.Read("FILZR.DAT"));
  CliRun run = RunTorve(Quote(data, {}));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("several families"), std::string::npos) << run.err;
  // The name is typed in small letters and reported in capitals, so case does not matter in
  // finding the family.
  run = RunTorve(Quote(data, {"--family", "xy", "--format", "json"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["family"], "XY");
}

TEST(CommandLine, HelpAndVersionOnStdout) {
  for (const char* command : {"quote", "compare", "curve"}) {
    SCOPED_TRACE(command);
    const CliRun run = RunTorve({command, "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--demand"), std::string::npos);
    EXPECT_NE(run.out.find("--format"), std::string::npos);
  }
  const CliRun version = RunTorve({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "torve 1.01\n");
}

// DEFAULT.DAT's method and customer, as the worksheet starts with them; the
// standard method where there is no DEFAULT.DAT.
TEST(CommandLine, TakesTheMethodAndCustomerFromTheDefaultsFile) {
  SampleDirectory data;
  std::string defaults = data.directory.Read("DEFAULT.DAT");
  // The text replaced is 11 characters long, and only its last one changes: 1 becomes 2, which
  // makes shortcut the starting method.
  defaults.replace(defaults.find("Shortcut\",1"), 11, "Shortcut\",2");
  data.directory.Write("DEFAULT.DAT", defaults);
  const std::vector<std::string> bill = {"--demand", "250",      "--energy",
                                         "50000",    "--format", "json"};
  nlohmann::json json = nlohmann::json::parse(RunTorve(Quote(data, bill)).out);
  EXPECT_EQ(json["method"], "shortcut");
  EXPECT_EQ(json["customer"], "Sample Customer");

  std::vector<std::string> standard = bill;
  // Options win over the defaults file. The customer begins with an equals sign to show that JSON
  // carries such a name unchanged.
  standard.insert(standard.end(), {"--method", "standard", "--customer", "=HYPERLINK(x)"});
  json = nlohmann::json::parse(RunTorve(Quote(data, standard)).out);
  EXPECT_EQ(json["method"], "standard");
  EXPECT_EQ(json["customer"], "=HYPERLINK(x)");

  // Removed last, since the runs above read it. With the file gone the customer is empty, not the
  // sample's name.
  std::filesystem::remove(data.directory.path() / "DEFAULT.DAT");
  json = nlohmann::json::parse(RunTorve(Quote(data, bill)).out);
  EXPECT_EQ(json["method"], "standard");
  EXPECT_EQ(json["customer"], "");
}

// The worked Medium bill of the whole-screen test: $5,483.36.
TEST(Quote, JsonCarriesTheBillAsTheWorksheetShowsIt) {
  SampleDirectory data;
  const CliRun run = RunTorve(Quote(data, {"--demand", "250", "--energy", "50000", "--rkva", "5",
                                           "--tax", "6", "--format", "json"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["schema_version"], 1);
  EXPECT_EQ(json["rate"], 2);
  EXPECT_EQ(json["rate_name"], "Medium");
  EXPECT_EQ(json["method"], "standard");
  // The adjustment is a credit, though its line holds 78.77 without a sign: 5251.75 - 78.77 =
  // 5172.98, 6% tax on that is 310.38, and the two add up to 5483.36.
  EXPECT_EQ(json["total"], 5483.36);
  EXPECT_EQ(json["subtotal"], 5251.75);
  EXPECT_EQ(json["minimum_bill"], false);
  // The average agrees with the subtotal, before credit and tax: 5251.75 over 50,000 kWh is
  // 10.5035 cents, given to one decimal. The total would have given 11.0.
  EXPECT_EQ(json["average_cost_cents_per_kwh"], 10.5);
  // Stops here on any other count, because the lines are read by fixed index below, up to 10.
  ASSERT_EQ(json["lines"].size(), 11u);
  const nlohmann::json& step = json["lines"][1];
  EXPECT_EQ(step["label"], "Energy Charge");
  EXPECT_EQ(step["block"], 1);
  EXPECT_EQ(step["step"], 1);
  EXPECT_EQ(step["quantity"], 3000);
  EXPECT_EQ(step["unit"], "kWh");
  EXPECT_EQ(step["price"], 0.098);
  EXPECT_EQ(step["amount"], 294.0);
  EXPECT_EQ(json["lines"][9]["label"], "Rate Adjustment");
  EXPECT_EQ(json["lines"][9]["amount"], 78.77);
  EXPECT_EQ(json["lines"][10]["label"], "Sales Tax");
  EXPECT_EQ(json["lines"][10]["amount"], 310.38);
}

TEST(Quote, CsvIsOneHeaderAndOneRow) {
  SampleDirectory data;
  const CliRun run = RunTorve(Quote(data, {"--demand", "250", "--energy", "50000", "--tax", "6.25",
                                           "--customer", "Smith, \"Jr\"", "--format", "csv"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t headerEnd = run.out.find('\n');
  EXPECT_EQ(run.out.substr(0, headerEnd),
            "customer,family,rate,rate_name,method,demand_kw,energy_kwh,rkva,tax_percent,"
            "hours_in_month,subtotal,rate_adjustment,sales_tax,total,minimum_bill,"
            "average_cost_cents_per_kwh");
  const std::string row = run.out.substr(headerEnd + 1);
  // The comma in the name forces quotes around the field, and each quote inside it is doubled. The
  // rkva of 0 and the 720 hours were not typed, yet they have their columns filled.
  const std::string start = "\"Smith, \"\"Jr\"\"\",ZR,2,Medium,standard,250,50000,0,6.25,720,";
  EXPECT_EQ(row.substr(0, start.size()), start);
  EXPECT_EQ(row.back(), '\n');
  EXPECT_EQ(std::count(row.begin(), row.end(), '\n'), 1);
}

TEST(Compare, PricesEveryRateAndMethodAndFlagsTheCheapest) {
  SampleDirectory data;
  const CliRun run = RunTorve({"compare", "--dir", data.path(), "--demand", "500", "--energy",
                               "100000", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  const nlohmann::json& choices = json["choices"];
  ASSERT_EQ(choices.size(), 7u);
  int cheapest = 0;
  for (const nlohmann::json& choice : choices) {
    SCOPED_TRACE(choice.dump());
    // At 500 kW only Medium and Large take the customer. The others stay in the list with a null
    // total and a reason, so a reader always finds the same seven choices.
    const bool eligible = choice["rate"] == 2 || choice["rate"] == 3;
    EXPECT_EQ(choice["eligible"], eligible);
    if (eligible) {
      EXPECT_TRUE(choice["total"].is_number());
      EXPECT_TRUE(choice["reason"].is_null());
      // Each total is the quote of that rate and method.
      const nlohmann::json quote =
          nlohmann::json::parse(RunTorve({"quote", "--dir", data.path(), "--demand", "500",
                                          "--energy", "100000", "--rate", choice["rate_name"],
                                          "--method", choice["method"], "--format", "json"})
                                    .out);
      // The rate name and method printed by compare are passed straight back to quote, so both
      // must remain words that its options accept.
      EXPECT_EQ(choice["total"], quote["total"]);
    } else {
      EXPECT_TRUE(choice["total"].is_null());
    }
    if (choice["cheapest"] == true) ++cheapest;
    EXPECT_TRUE(choice.contains("break_even"));
  }
  // The flag is counted over the whole list, so two choices sharing the lowest total must not both
  // carry it.
  EXPECT_EQ(cheapest, 1);
  EXPECT_EQ(choices[0]["reason"], "needs a billing demand of at most 31 kW");
  EXPECT_EQ(choices[6]["method"], "hlf");
  EXPECT_EQ(choices[6]["reason"], "needs a billing demand of at least 10000 kW");
}

// At 20 kW and 2,000 kWh both methods of Small show 276.33, though the
// unrounded totals differ: the totals are compared as shown, so the first of
// the equals is the cheapest, as on the F7 window.
TEST(Compare, EqualShownTotalsAreEquals) {
  SampleDirectory data;
  const CliRun run = RunTorve(
      {"compare", "--dir", data.path(), "--demand", "20", "--energy", "2000", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream rows(run.out);
  std::string row;
  // Reads the header row and lets it go. The next two rows differ only in the method and in the
  // last field, the cheapest flag.
  std::getline(rows, row);
  std::getline(rows, row);
  EXPECT_EQ(row, "1,Small,standard,1,,276.33,0,14.0,1");
  std::getline(rows, row);
  EXPECT_EQ(row, "1,Small,shortcut,1,,276.33,0,14.0,0");
}

TEST(Curve, FormatsAndOutputFile) {
  SampleDirectory data;
  const std::vector<std::string> curve = {"curve", "--dir", data.path(), "--demand", "250"};
  std::vector<std::string> csv = curve;
  csv.insert(csv.end(), {"--format", "csv"});
  const CliRun csvRun = RunTorve(csv);
  ASSERT_EQ(csvRun.status, 0) << csvRun.err;
  // One header line and 71 points.
  EXPECT_EQ(std::count(csvRun.out.begin(), csvRun.out.end(), '\n'), 72);
  EXPECT_EQ(csvRun.out.substr(0, csvRun.out.find('\n')),
            "hours_use,energy_kwh,total_bill,average_cost_cents_per_kwh,minimum_bill");

  std::vector<std::string> json = curve;
  json.insert(json.end(), {"--format", "json"});
  const nlohmann::json document = nlohmann::json::parse(RunTorve(json).out);
  EXPECT_EQ(document["points"].size(), 71u);
  // Point 70 is the last one: 250 kW for 700 hours is 175,000 kWh.
  EXPECT_EQ(document["points"][70]["energy_kwh"], 175000);

  std::vector<std::string> toFile = curve;
  const std::string path = (data.directory.path() / "curve.txt").string();
  toFile.insert(toFile.end(), {"-o", path});
  const CliRun fileRun = RunTorve(toFile);
  EXPECT_EQ(fileRun.status, 0);
  EXPECT_EQ(fileRun.out, "");
  // With no --format the file gets the default text form, whose lines end in "\r\n". The 12
  // characters compared are the first line with its ending and the quote that opens the second.
  EXPECT_EQ(data.directory.Read("curve.txt").substr(0, 12), "\"KW=\",250\r\n\"");

  // 5,000,000 kW typed in three characters: 700 hours of it pass 32 bits.
  std::vector<std::string> tooLarge = {"curve", "--dir", data.path(), "--demand", "5e6"};
  // 5,000,000 x 700 is 3,500,000,000, above the signed 32-bit limit of 2,147,483,647. The demand
  // passes the check on its length, so the refusal has to come from the calculation.
  const CliRun overflow = RunTorve(tooLarge);
  EXPECT_EQ(overflow.status, 2);
  EXPECT_NE(overflow.err.find("too large for the calculation"), std::string::npos);
}

}  // namespace
}  // namespace torve
