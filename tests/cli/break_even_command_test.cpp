/*
 * Runs breakeven and compare on the sample data and checks the energies at which the cheaper of
 * two rates changes, in text, JSON and CSV. The command line takes rates by letter or word, while
 * JSON and CSV number them: 1 Small, 2 Medium, 3 Large, 4 HLF. Hours use is energy divided by
 * demand, and cheaper_from is the number of the rate that becomes the cheaper one at that energy.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using cli_testing::SampleDirectory;

// 30 kW on the sample family: Medium's minimum bill is dearer at first, Small
// cheaper from 460 kWh, Medium again from 1,843 kWh (the window shows the same).
TEST(BreakEvenCommand, OnePairInTextJsonAndCsv) {
  SampleDirectory data;
  const std::vector<std::string> pair = {"breakeven", "--dir",   data.path(), "--demand",
                                         "30",        "--rates", "s,m"};
  const CliRun text = RunTorve(pair);
  EXPECT_EQ(text.status, 0) << text.err;
  // At 30 kW, 460 kWh is 15.33 h, shown as 15.3, and 1,843 kWh is 61.43 h, shown as 61.4. The
  // range ends at 744 h: 30 x 744 = 22,320 kWh.
  EXPECT_EQ(text.out,
            "Small against Medium, standard method, at 30 kW, up to 22,320 kWh (744 h)\n"
            "Small/Medium standard: Small cheaper from 460 kWh (15.3 h)\n"
            "Small/Medium standard: Medium cheaper from 1,843 kWh (61.4 h)\n");

  std::vector<std::string> json = pair;
  json.insert(json.end(), {"--format", "json", "--method", "shortcut"});
  const nlohmann::json document = nlohmann::json::parse(RunTorve(json).out);
  EXPECT_EQ(document["schema_version"], 1);
  EXPECT_EQ(document["rates"], nlohmann::json::array({1, 2}));
  EXPECT_EQ(document["most_energy_kwh"], 22320);
  EXPECT_EQ(document["break_even"], nlohmann::json::parse(R"([
              {"rates": [1, 2], "method": "shortcut", "energy_kwh": 460, "hours_use": 15.3,
               "cheaper_from": 1},
              {"rates": [1, 2], "method": "shortcut", "energy_kwh": 1843, "hours_use": 61.4,
               "cheaper_from": 2}])"));

  std::vector<std::string> csv = pair;
  csv.insert(csv.end(), {"--format", "csv", "--rates", "m,s"});
  // Entries 5 and 6 are the first --rates and its value, so the offsets depend on the layout of
  // pair. What is left asks for m,s, yet the output must still put rate 1 first, as for s,m.
  csv.erase(csv.begin() + 5, csv.begin() + 7);  // the rates in the other order
  EXPECT_EQ(RunTorve(csv).out,
            "first_rate,second_rate,method,energy_kwh,hours_use,cheaper_from\n"
            "1,2,standard,460,15.3,1\n"
            "1,2,standard,1843,61.4,2\n");

  // 500 kW is the lowest demand that allows Large. A pair without a break-even gives a sentence in
  // place of the list.
  const CliRun none =
      RunTorve({"breakeven", "--dir", data.path(), "--demand", "500", "--rates", "medium,large"});
  EXPECT_EQ(none.out,
            "Medium against Large, standard method, at 500 kW, up to 372,000 kWh (744 h)\n"
            "No break-even energy: the cheaper rate never changes.\n");
}

TEST(BreakEvenCommand, RefusesPairsTheDemandDoesNotAllowWithStatusTwo) {
  SampleDirectory data;
  // At the 30 kW used below Large is not allowed, so the first case fails on the demand and the
  // others on the rates themselves. The last leaves --rates out.
  const struct {
    std::vector<std::string> rates;
    const char* message;
  } cases[] = {
      {{"--rates", "s,l"}, "--rates Large needs a billing demand of at least 500 kW"},
      {{"--rates", "s,s"}, "--rates: two different rates were expected"},
      {{"--rates", "s"}, "--rates: two rates were expected"},
      {{"--rates", "s,x"}, "--rates 'x': small, medium, large or hlf was expected"},
      {{}, "--rates is required"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"breakeven", "--dir", data.path(), "--demand", "30"};
    arguments.insert(arguments.end(), c.rates.begin(), c.rates.end());
    const CliRun run = RunTorve(arguments);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(CompareCommand, CarriesTheBreakEvenEnergiesAndTheMap) {
  SampleDirectory data;
  const std::vector<std::string> compare = {"compare", "--dir",    data.path(), "--demand",
                                            "10000",   "--energy", "3000000"};
  std::vector<std::string> json = compare;
  json.insert(json.end(), {"--format", "json"});
  const nlohmann::json document = nlohmann::json::parse(RunTorve(json).out);
  const nlohmann::json expected = nlohmann::json::parse(R"([
      {"rates": [3, 4], "method": "standard", "energy_kwh": 4915733, "hours_use": 491.6,
       "cheaper_from": 4},
      {"rates": [3, 4], "method": "shortcut", "energy_kwh": 4915733, "hours_use": 491.6,
       "cheaper_from": 4}])");
  EXPECT_EQ(document["break_even"], expected);
  // Choices go rate by rate, standard before shortcut, which puts Large at 4 and 5. HLF has one
  // choice, at 6, and it carries the break-evens of both methods. The const lookups below do not
  // add a missing key, so even a rate that is not allowed must have break_even, as null.
  const nlohmann::json& choices = document["choices"];
  EXPECT_TRUE(choices[0]["break_even"].is_null());  // Small is not allowed
  EXPECT_EQ(choices[4]["break_even"], nlohmann::json::array({expected[0]}));  // Large standard
  EXPECT_EQ(choices[5]["break_even"], nlohmann::json::array({expected[1]}));  // Large shortcut
  EXPECT_EQ(choices[6]["break_even"], expected);                              // HLF

  const CliRun text = RunTorve(compare);
  EXPECT_NE(text.out.find("\nBreak-even energies:\n"
                          "Large/HLF standard: HLF cheaper from 4,915,733 kWh (491.6 h)\n"
                          "Large/HLF shortcut: HLF cheaper from 4,915,733 kWh (491.6 h)\n"),
            std::string::npos)
      << text.out;

  // 90,000 kWh at 250 kW is 360 h. The mark stands at the map's row for 372 h, while the legend
  // gives the customer's own hours.
  const CliRun map =
      RunTorve({"compare", "--dir", data.path(), "--demand", "250", "--energy", "90000", "--map"});
  EXPECT_EQ(map.status, 0) << map.err;
  EXPECT_NE(map.out.find("> 372 "), std::string::npos) << map.out;
  EXPECT_NE(map.out.find("\nH HLF\n"), std::string::npos);
  EXPECT_NE(map.out.find("> and ^ mark the customer: 250 kW, 360.0 hours use\n"),
            std::string::npos);
  const CliRun csv = RunTorve({"compare", "--dir", data.path(), "--map", "--format", "csv"});
  // The header's newline is at index 42, so a search from 50 finds the one that ends the first
  // row, at 59.
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n', 50) + 1),
            "demand_kw,hours_use,energy_kwh,rate,method\n5,0,0,1,standard\n");
}

}  // namespace
}  // namespace torve
