/*
 * Holds the figures of the whatif command against separate runs of quote, so the expected amounts
 * come from the program's own bills and not from fixed numbers. Amounts are turned into whole
 * cents before they are subtracted or compared, which keeps the differences exact. One test walks
 * the CSV rows for a dozen generated customers, another checks the JSON and text reports for one
 * customer, and the last checks that bad option values are refused.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "tests/cli/cli_runner.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;

const std::string kData = TORVE_SOURCE_DIR "/data";

// A quote switches the quoted state and is itself dropped, so commas between quotes stay in the
// field: a,"1,2", gives a, then 1,2, then an empty field. An empty line gives one empty field.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) rows.push_back(SplitCsv(line));
  return rows;
}

// The total `torve quote` gives, in cents.
std::int64_t QuotedCents(const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"quote", "--dir", kData, "--format", "json"};
  // Options come after the fixed arguments, and the data directory is already set, so callers pass
  // only the customer, rate and method.
  arguments.insert(arguments.end(), options.begin(), options.end());
  const CliRun run = RunTorve(arguments);
  // Not an ASSERT, which cannot be used in a function that returns a value. If the run printed no
  // JSON, the parse below throws and ends the test.
  EXPECT_EQ(run.status, 0) << run.err;
  const double total = nlohmann::json::parse(run.out).at("total").get<double>();
  // Rounded, not cut off: 0.29 * 100 is 28.999999999999996 in a double and must become 29.
  return std::llround(total * 100);
}

// Throws on a cell that holds no number, so a row with an empty amount ends the test.
std::int64_t Cents(const std::string& text) {
  return std::llround(std::stod(text) * 100);
}

// Columns of a whatif CSV row.
enum { kFigure, kDemand, kEnergy, kRkva, kRate, kMethod, kTotal, kCompared, kDifference };

TEST(WhatIfCommand, EveryFigureIsTheDifferenceOfTwoQuotes) {
  // The fixed seed gives the same twelve customers on each run. Each draw is a statement of its
  // own, so their order is fixed as well; adding a draw changes the customers after it.
  std::mt19937 random(26);
  const int demands[] = {5, 18, 31, 75, 300, 520, 1400, 12000};
  for (int i = 0; i < 12; ++i) {
    const int demand = demands[random() % std::size(demands)];
    // From 0 to 650 kWh for each kW, both ends included: at 5 kW, 0 to 3250 kWh.
    const std::string energy = std::to_string(random() % (demand * 650 + 1));
    const std::string rkva = std::to_string(random() % 30);
    const std::string tax = std::to_string(random() % 9);
    const std::string method = random() % 2 == 0 ? "standard" : "shortcut";
    const std::vector<std::string> customer = {"--demand", std::to_string(demand),
                                               "--energy", energy,
                                               "--rkva",   rkva,
                                               "--tax",    tax,
                                               "--method", method};
    SCOPED_TRACE(std::to_string(demand) + " kW, " + energy + " kWh, " + rkva + " RKVA, " + method);
    std::vector<std::string> arguments = {"whatif", "--dir", kData, "--format", "csv"};
    arguments.insert(arguments.end(), customer.begin(), customer.end());
    const CliRun run = RunTorve(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = CsvRows(run.out);
    // Also guards the use of the first row below.
    ASSERT_GE(rows.size(), 4U);
    const std::int64_t bill = QuotedCents(customer);
    std::int64_t previousTotal = 0;
    for (const std::vector<std::string>& row : rows) {
      SCOPED_TRACE(row[kFigure] + " at " + row[kDemand] + " kW, " + row[kEnergy] + " kWh");
      // The order matters: below is changed by position, with the demand at 1, the energy at 3 and
      // the rate at 9. New options belong at the end.
      std::vector<std::string> options = {"--demand", row[kDemand], "--energy", row[kEnergy],
                                          "--rkva",   row[kRkva],   "--tax",    tax,
                                          "--rate",   row[kRate]};
      // A row marked hlf is quoted by its rate alone. The method goes in after position 9, so the
      // positions hold.
      if (row[kMethod] != "hlf") options.insert(options.end(), {"--method", row[kMethod]});
      const std::int64_t total = QuotedCents(options);
      EXPECT_EQ(Cents(row[kTotal]), total);
      EXPECT_EQ(Cents(row[kDifference]), Cents(row[kTotal]) - Cents(row[kCompared]));
      const std::string& figure = row[kFigure];
      if (figure == "energy_change" || figure == "demand_change") {
        // Compared with the bill one unit below the point, at the customer's own rate.
        std::vector<std::string> below = options;
        // The first row stands for the customer's own rate; the rate of this row may already be
        // another one.
        below[9] = rows.front()[kRate];
        const std::size_t at = figure == "energy_change" ? 3 : 1;
        // For a change at 40001 kWh this prices 40000 kWh, with the demand left alone.
        below[at] = std::to_string(std::stoll(below[at]) - 1);
        EXPECT_EQ(Cents(row[kCompared]), QuotedCents(below));
      } else if (figure.ends_with("_next")) {
        // A next row is compared with the row just above it, so the rows must be walked in the
        // order printed.
        EXPECT_EQ(Cents(row[kCompared]), previousTotal);
      } else {
        EXPECT_EQ(Cents(row[kCompared]), bill);
      }
      // Set for every row, whatever its figure, since the row after it may be a next row.
      previousTotal = total;
    }
  }
}

TEST(WhatIfCommand, JsonAndTextCarryTheSameFigures) {
  const std::vector<std::string> customer = {"--dir",    kData,   "--demand",         "100",
                                             "--energy", "30000", "--rkva",           "12.5",
                                             "--tax",    "6",     "--capacitor-cost", "30"};
  std::vector<std::string> json = {"whatif", "--format", "json"};
  json.insert(json.end(), customer.begin(), customer.end());
  const CliRun run = RunTorve(json);
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  const std::int64_t bill =
      QuotedCents({"--demand", "100", "--energy", "30000", "--rkva", "12.5", "--tax", "6"});
  EXPECT_EQ(
      std::llround(report.at("next_kwh").get<double>() * 100),
      QuotedCents({"--demand", "100", "--energy", "30001", "--rkva", "12.5", "--tax", "6"}) - bill);
  EXPECT_EQ(
      std::llround(report.at("next_kw").get<double>() * 100),
      QuotedCents({"--demand", "101", "--energy", "30000", "--rkva", "12.5", "--tax", "6"}) - bill);
  const nlohmann::json& reactive = report.at("reactive_correction");
  const std::int64_t saving = std::llround(reactive.at("saving").get<double>() * 100);
  // The saving is the whole bill less the bill with no excess reactive, so it includes the tax on
  // that charge.
  EXPECT_EQ(saving, bill - QuotedCents({"--demand", "100", "--energy", "30000", "--rkva", "0",
                                        "--tax", "6"}));
  // 12.5 RKVA at the given cost of 30 each.
  EXPECT_DOUBLE_EQ(reactive.at("capacitor_cost").get<double>(), 375.0);
  // At 100 kW a block of 200 kWh a kW is 20000 kWh, so block 2 ends at 40000 and the next kWh
  // opens block 3.
  EXPECT_EQ(report.at("energy_change").at("energy_kwh"), 40001);
  EXPECT_EQ(report.at("shaving").at("step_kw"), 10);

  std::vector<std::string> text = {"whatif"};
  // The same customer without a format option, which gives the text report.
  text.insert(text.end(), customer.begin(), customer.end());
  const CliRun shown = RunTorve(text);
  ASSERT_EQ(shown.status, 0) << shown.err;
  std::istringstream lines(shown.out);
  std::string line;
  while (std::getline(lines, line)) {
    SCOPED_TRACE(line);
    EXPECT_LE(line.size(), 80U);
  }
  // Both lines are searched as one string, so the block note must directly follow its heading.
  EXPECT_NE(shown.out.find("Next change in energy: at 40,001 kWh\n"
                           "    the next kWh falls in block 3\n"),
            std::string::npos);
  EXPECT_NE(shown.out.find("* the cheapest rate changes from the row above"), std::string::npos);
}

TEST(WhatIfCommand, BadOptionsAreBadUsage) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"whatif", "--dir", kData, "--step", "0"},
        std::vector<std::string>{"whatif", "--dir", kData, "--capacitor-cost", "-1"},
        std::vector<std::string>{"whatif", "--dir", kData, "--demand", "x"}}) {
    // Position 3 is the option under test, so a failure names it.
    SCOPED_TRACE(arguments[3]);
    EXPECT_EQ(RunTorve(arguments).status, 2);
  }
}

}  // namespace
}  // namespace torve
