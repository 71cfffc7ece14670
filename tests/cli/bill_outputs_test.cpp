#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using cli_testing::SampleDirectory;

// Line `number` of a text, the first being 0.
std::string LineOf(const std::string& text, std::size_t number) {
  std::istringstream in(text);
  std::string line;
  for (std::size_t i = 0; i <= number; ++i) {
    if (!std::getline(in, line)) return "(no line " + std::to_string(number) + ")";
  }
  return line;
}

CliRun TorveIn(const SampleDirectory& data, std::vector<std::string> arguments,
               const std::string& input = "") {
  arguments.insert(arguments.begin() + 1, {"--dir", data.path()});
  CliRun run = RunTorve(arguments, input);
  EXPECT_EQ(run.status, 0) << run.err;
  return run;
}

// Medium at 40 kW and 10 kWh is a minimum bill: the quote's CSV takes its sub
// total, rate adjustment and tax from the minimum bill's panel (as the text
// shows them: 87.68, (1.31), 5.18), and no average cost is shown beside it.
TEST(BillOutputs, AMinimumBillsCsvColumnsAreThoseOfItsPanel) {
  SampleDirectory data;
  const std::vector<std::string> bill = {"--demand", "40", "--energy", "10", "--tax", "6"};
  std::vector<std::string> csv = {"quote", "--format", "csv"};
  csv.insert(csv.end(), bill.begin(), bill.end());
  EXPECT_EQ(LineOf(TorveIn(data, csv).out, 1),
            "Sample Customer,ZR,2,Medium,standard,40,10,0,6,720,87.68,1.31,5.18,91.55,1,");
  std::vector<std::string> text = {"quote"};
  text.insert(text.end(), bill.begin(), bill.end());
  const std::string shown = TorveIn(data, text).out;
  EXPECT_NE(shown.find("MINIMUM BILL"), std::string::npos) << shown;
  for (const char* amount : {" 87.68\n", " 1.31)\n", " 5.18\n", " 91.55\n"}) {
    EXPECT_NE(shown.find(amount), std::string::npos) << amount << " in\n" << shown;
  }
}

// Beside a minimum bill compare shows no average cost: an empty CSV field and
// a JSON null, while the bills beside it still have their totals.
TEST(BillOutputs, CompareShowsNoAverageCostBesideAMinimumBill) {
  SampleDirectory data;
  const CliRun csv = TorveIn(
      data, {"compare", "--demand", "40", "--energy", "10", "--tax", "6", "--format", "csv"});
  EXPECT_EQ(LineOf(csv.out, 3), "2,Medium,standard,1,,91.55,1,,1");
  EXPECT_EQ(LineOf(csv.out, 4), "2,Medium,shortcut,1,,91.55,1,,0");
  const CliRun json = TorveIn(
      data, {"compare", "--demand", "40", "--energy", "10", "--tax", "6", "--format", "json"});
  const nlohmann::json choices = nlohmann::json::parse(json.out).at("choices");
  for (const std::size_t medium : {2u, 3u}) {
    SCOPED_TRACE(medium);
    const nlohmann::json& choice = choices.at(medium);
    EXPECT_EQ(choice.at("rate_name"), "Medium");
    EXPECT_EQ(choice.at("minimum_bill"), true);
    EXPECT_DOUBLE_EQ(choice.at("total").get<double>(), 91.55);
    EXPECT_TRUE(choice.at("average_cost_cents_per_kwh").is_null()) << choice.dump();
  }
  // Where the bill is no minimum bill, the average is there.
  const CliRun ordinary = TorveIn(
      data, {"compare", "--demand", "40", "--energy", "10000", "--tax", "6", "--format", "csv"});
  EXPECT_EQ(LineOf(ordinary.out, 3), "2,Medium,standard,1,,1162.09,0,11.1,1");
}

// The curve's CSV writes every average cost with two decimals, a trailing
// zero and no average of no energy included.
TEST(BillOutputs, TheCurveCsvAverageCostHasTwoDecimals) {
  SampleDirectory data;
  const CliRun run = TorveIn(data, {"curve", "--demand", "40", "--format", "csv"});
  EXPECT_EQ(LineOf(run.out, 0),
            "hours_use,energy_kwh,total_bill,average_cost_cents_per_kwh,minimum_bill");
  EXPECT_EQ(LineOf(run.out, 1), "0,0,44.33,0.00,1");
  EXPECT_EQ(LineOf(run.out, 2), "10,400,90.23,22.55,1");
  EXPECT_EQ(LineOf(run.out, 9), "80,3200,409.76,12.80,0");
}

// A customer's summary allows only the rates that every one of its rows
// allows. Small takes at most 31 kW, Medium at least 30: a year from 25 to
// 35 kW has no rate for every month; 29 to 31 kW (either way round) has Small
// only; 30 and 31 kW both.
TEST(BillOutputs, TheSummaryOfADemandCrossingThirtyKilowattsAllowsWhatEveryMonthAllows) {
  SampleDirectory data;
  const std::string rows =
      "customer,period,demand_kw,energy_kwh,rkva\n"
      "Acme,2025-01,25,3000,0\nAcme,2025-02,35,5000,0\n"
      "Cole,2025-01,29,3000,0\nCole,2025-02,31,5000,0\n"
      "Dale,2025-01,31,3000,0\nDale,2025-02,29,5000,0\n"
      "Eton,2025-01,30,3000,0\nEton,2025-02,31,5000,0\n";
  const CliRun run = TorveIn(data, {"batch", "-", "--summary"}, rows);
  EXPECT_EQ(LineOf(run.out, 1), "Acme,2,0,1007.20,,,,,,,,,,,,,ok,");
  EXPECT_EQ(LineOf(run.out, 2),
            "Cole,2,0,1058.94,1058.94,1058.93,,,,,,1,Small,shortcut,1058.93,0.01,ok,");
  EXPECT_EQ(LineOf(run.out, 3),
            "Dale,2,0,1058.94,1058.94,1058.93,,,,,,1,Small,shortcut,1058.93,0.01,ok,");
  EXPECT_EQ(LineOf(run.out, 4),
            "Eton,2,0,1058.94,1058.94,1058.93,988.95,988.95,,,,2,Medium,standard,"
            "988.95,69.99,ok,");
}

}  // namespace
}  // namespace torve
