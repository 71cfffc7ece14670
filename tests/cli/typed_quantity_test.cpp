/*
 * Runs the command line on one customer whose reactive demand is a fraction, and looks for that
 * fraction unrounded in each output. The customer arrives as quote options, as a CSV row and as a
 * JSON line. Text, CSV and JSON Lines are searched for a piece of the output, while the JSON
 * document is parsed and its numbers compared.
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
using testing::TempDirectory;

// 12.5 RKVA is billed as 12.5 (0.95 $/RKVA: 11.88) and every command-line
// format writes it as typed, beside its amount, never rounded to 13.
TEST(TypedQuantity, ExcessReactiveAsTypedInEveryFormat) {
  TempDirectory data;
  data.CopySampleData();
  const std::vector<std::string> quote = {"quote",    "--dir",  data.path().string(),
                                          "--demand", "250",    "--energy",
                                          "50000",    "--rkva", "12.5"};
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    // A piece that must occur somewhere in the output, not the whole of it.
    const char* expected;
  };
  const std::string csvInput =
      "customer,period,demand_kw,energy_kwh,rkva\nAcme,2026-01,250,50000,12.5\n";
  const std::string jsonInput =
      R"({"customer":"Acme","period":"2026-01","demand_kw":250,"energy_kwh":50000,"rkva":12.5})"
      "\n";
  // No file is named; the rows go in as the second argument of RunTorve.
  std::vector<std::string> batch = {"batch", "--dir", data.path().string()};
  // Takes base by value, so quote and batch stay as they are for the next case.
  auto with = [](std::vector<std::string> base, std::vector<std::string> more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
  };
  const Case kCases[] = {
      {"quote text", with(quote, {}), "",
       "Excess Reactive                     12.5 RKVA x      0.95 $/RKVA =        11.88\n"},
      {"quote csv", with(quote, {"--format", "csv"}), "", ",250,50000,12.5,0,720,"},
      {"batch csv", batch, csvInput, ",250,50000,12.5,0,720,"},
      {"batch jsonl", with(batch, {"--input-format", "jsonl", "--format", "jsonl"}), jsonInput,
       "\"rkva\":12.5"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunTorve(c.arguments, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
  }
  const CliRun json = RunTorve(with(quote, {"--format", "json"}));
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  // Compared as a number, so the value written as a string would fail.
  EXPECT_EQ(document["rkva"], 12.5);
  // Without this flag the loop would pass when no line has the label.
  bool found = false;
  for (const auto& line : document["lines"]) {
    if (line["label"] != "Excess Reactive") continue;
    found = true;
    EXPECT_EQ(line["quantity"], 12.5);
    // 12.5 x 0.95 is 11.875, shown as 11.88; a quantity rounded to 13 would give 12.35.
    EXPECT_EQ(line["amount"], 11.88);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace torve
