// The worksheet and the command line on the same typed texts: the same total,
// the same items and the same average cost; the same average-cost table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/start_program.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using testing::TestProgram;

// One bill, with its figures kept as typed texts so that both sides do their own parsing:
// "180,000" reaches the worksheet and the command line with its comma. A null hours types no hours
// field and passes no --hours.
struct GoldenCase {
  const char* name;
  const char* demand;
  char rateKey;  // the rate chooser's initial, or 0 to keep the rate the demand gives
  const char* energy;
  const char* rkva;
  const char* tax;
  const char* hours;  // HLF only
  int method;         // DEFAULT.DAT's calculation method
  const char* adjustmentPercent;
};

// The two HLF names follow from demand and hours: 7000000 / (12000 x 720) is 81 % and 5000000 /
// (12000 x 600) is 69 %. A demand of 500 kW appears under both M and L, so there the key decides
// the rate.
const GoldenCase kCases[] = {
    {"small standard", "20", 0, "6000", "0", "0", nullptr, 1, nullptr},
    {"small shortcut", "20", 0, "6000", "3", "6", nullptr, 2, nullptr},
    {"medium standard", "250", 0, "50000", "5", "6", nullptr, 1, nullptr},
    {"medium shortcut", "250", 0, "50000", "5", "6", nullptr, 2, nullptr},
    {"medium at 500 kW", "500", 'M', "180,000", "12.5", "4.5", nullptr, 1, nullptr},
    {"large standard", "1200", 0, "1000000", "12.5", "6.25", nullptr, 1, nullptr},
    {"large shortcut", "1200", 0, "1000000", "12.5", "6.25", nullptr, 2, nullptr},
    {"minimum bill standard", "500", 'L', "100", "0", "6", nullptr, 1, nullptr},
    {"minimum bill shortcut", "40", 0, "10", "2", "0", nullptr, 2, nullptr},
    {"hlf above 75 %", "12000", 'H', "7000000", "40", "6", "720", 1, nullptr},
    {"hlf below 75 %", "12000", 'H', "5000000", "40", "6", "600", 2, nullptr},
    {"negative adjustment", "250", 0, "50000", "5", "6.125", nullptr, 1, "-1.5"},
    {"negative adjustment shortcut", "1200", 0, "1000000", "0", "7.75", nullptr, 2, "-2.25"},
};

// A worksheet directory: the sample family with the case's method and adjustment.
void PrepareDirectory(const testing::TempDirectory& directory, const GoldenCase& c) {
  directory.CopySampleData();
  std::string defaults = directory.Read("DEFAULT.DAT");
  // The text looked for is 11 characters long, quote, comma and digit included, and only its last
  // digit changes. If the sample no longer held it, find would give npos and replace would throw,
  // so a case can't run with the wrong method unnoticed.
  defaults.replace(defaults.find("Shortcut\",1"), 11, "Shortcut\"," + std::to_string(c.method));
  directory.Write("DEFAULT.DAT", defaults);
  // Without an adjustment of its own a case keeps the sample's RA-1.DAT; otherwise the whole file
  // is written anew, with CRLF line ends.
  if (c.adjustmentPercent != nullptr) {
    directory.Write("RA-1.DAT", std::string("\"Rate adjustment\",\"Effective January 2026\"\r\n"
                                            "\"Surcharge\",\"Percent of the subtotal\",") +
                                    c.adjustmentPercent + "\r\n");
  }
}

// The keys that type the case into the worksheet, from the customer field on.
std::string Keys(const GoldenCase& c) {
  std::string keys = "{Enter}" + std::string(c.demand) + "{Enter}";
  // A rate letter is typed without {Enter} after it, while {Enter} alone accepts the rate offered.
  // "medium at 500 kW" becomes {Enter}500{Enter}M180,000{Enter}12.5{Enter}4.5{Enter}.
  keys += c.rateKey != 0 ? std::string(1, c.rateKey) : std::string("{Enter}");
  keys += std::string(c.energy) + "{Enter}" + c.rkva + "{Enter}" + c.tax + "{Enter}";
  if (c.hours != nullptr) keys += std::string(c.hours) + "{Enter}";
  return keys;
}

// The method and the adjustment are not among the arguments: the command has to take them from the
// files PrepareDirectory wrote, as the worksheet does.
std::vector<std::string> QuoteArguments(const GoldenCase& c, const std::string& directory,
                                        const char* command, const char* format) {
  std::vector<std::string> arguments = {command,    "--dir",    directory, "--demand", c.demand,
                                        "--energy", c.energy,   "--rkva",  c.rkva,     "--tax",
                                        c.tax,      "--format", format};
  if (c.rateKey != 0) arguments.insert(arguments.end(), {"--rate", std::string(1, c.rateKey)});
  if (c.hours != nullptr) arguments.insert(arguments.end(), {"--hours", c.hours});
  return arguments;
}

// A number as a panel shows it ("$5,483.36", "( 78.77)", "3,000"); false for a text.
bool ShownNumber(std::string text, double& value) {
  // Money signs, separators and parentheses are dropped, and parentheses add no sign: "( 78.77)"
  // gives 78.77, while a typed minus stays. What is left must be digits, points and minus signs;
  // blank cells leave nothing and count as text. On false the value is untouched.
  std::string digits;
  for (const char ch : text) {
    if (ch == '$' || ch == ',' || ch == ' ' || ch == '(' || ch == ')') continue;
    digits += ch;
  }
  if (digits.empty() || digits.find_first_not_of("-.0123456789") != std::string::npos) {
    return false;
  }
  value = std::stod(digits);
  return true;
}

// The figures are held without their labels and sorted, so the screen and the JSON may list them
// in a different order and still compare equal, while a missing or doubled figure shows up.
struct PanelFigures {
  std::vector<double> amounts;                            // columns 65 to 78
  std::vector<std::pair<double, double>> quantityPrices;  // columns 27 to 37 and 45 to 55
};

PanelFigures ReadPanel(const TestProgram& t) {
  PanelFigures figures;
  for (int row = 10; row <= 25; ++row) {
    double amount = 0;
    // Any number in these columns is taken whatever its row is, so the total and a sub total land
    // among the amounts too. JsonFigures has to add them to match.
    if (ShownNumber(t.Text(row, 65, 15), amount)) figures.amounts.push_back(amount);
    const std::string unit = t.Text(row, 38, 7);
    double quantity = 0;
    double price = 0;
    // A row counts as quantity and price only if columns 38 to 44 hold exactly one of these units
    // and both neighbours are numbers; headings and text quantities fall out here.
    if ((unit == " KWH  x" || unit == " KW   x" || unit == " RKVA x") &&
        ShownNumber(t.Text(row, 27, 11), quantity) && ShownNumber(t.Text(row, 45, 11), price)) {
      figures.quantityPrices.emplace_back(quantity, price);
    }
  }
  std::sort(figures.amounts.begin(), figures.amounts.end());
  std::sort(figures.quantityPrices.begin(), figures.quantityPrices.end());
  return figures;
}

// Turns the JSON quote into the lists ReadPanel would gather from the screen for the same bill,
// including the places where the panel shows less than the quote holds.
PanelFigures JsonFigures(const nlohmann::json& quote) {
  PanelFigures figures;
  const bool minimumBillPanel = quote["minimum_bill"] == true && quote["rate"] != 4;
  for (const nlohmann::json& line : quote["lines"]) {
    figures.amounts.push_back(line["amount"]);
    // The minimum bill's demand line shows "(demand - allowance KW)" as its quantity.
    const bool quantityShownAsText = minimumBillPanel && line["label"] == "Demand Charge";
    // A line without a numeric quantity gives its amount alone. Rounding sends halves away from
    // zero, so 12.5 RKVA is compared as 13.
    if (line["quantity"].is_number() && !quantityShownAsText) {
      // The quote writes a quantity as typed (12.5 RKVA); the panel keeps its
      // whole-number picture.
      figures.quantityPrices.emplace_back(std::round(line["quantity"].get<double>()),
                                          line["price"]);
    }
  }
  figures.amounts.push_back(quote["total"]);
  // The standard panel alone shows no sub total.
  if (quote["method"] != "standard" || quote["minimum_bill"] == true) {
    figures.amounts.push_back(quote["subtotal"]);
  }
  std::sort(figures.amounts.begin(), figures.amounts.end());
  std::sort(figures.quantityPrices.begin(), figures.quantityPrices.end());
  return figures;
}

TEST(GoldenCases, QuoteGivesTheBillTheWorksheetShows) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TestProgram t(Keys(c));
    // The files must be in place before Run starts the program, though the keys were already
    // handed over in the constructor.
    PrepareDirectory(t.directory, c);
    t.Run([&] { StartProgram(t.program); });

    const CliRun run = RunTorve(QuoteArguments(c, t.directory.path().string(), "quote", "json"));
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json quote = nlohmann::json::parse(run.out);

    EXPECT_EQ(quote["rate"], t.program.inputs.selectedRate);
    EXPECT_EQ(quote["minimum_bill"], t.program.state.minimumBillFlag == "ON");
    const PanelFigures screen = ReadPanel(t);
    const PanelFigures json = JsonFigures(quote);
    // Exact comparison of doubles works because both sides are read from decimal texts, and equal
    // decimals give equal doubles.
    EXPECT_EQ(json.amounts, screen.amounts);
    EXPECT_EQ(json.quantityPrices, screen.quantityPrices);
    double total = 0;
    for (int row = 10; row <= 25; ++row) {
      // The total stays 0 if no row carries this label, and the comparison below then fails for
      // any bill that is not 0.
      if (t.Text(row, 3, 13) == "   Total Bill") {
        ASSERT_TRUE(ShownNumber(t.Text(row, 65, 15), total));
      }
    }
    EXPECT_EQ(quote["total"], total);

    const std::string averageCost = t.Text(8, 65, 12);
    double cents = 0;
    // Twelve blanks on the screen stand for no average cost, which the quote has to write as null
    // and not as 0.
    if (averageCost == std::string(12, ' ')) {
      EXPECT_TRUE(quote["average_cost_cents_per_kwh"].is_null());
    } else {
      // The first 6 columns alone are parsed, since a unit text after them would make ShownNumber
      // return false.
      ASSERT_TRUE(ShownNumber(averageCost.substr(0, 6), cents)) << averageCost;
      EXPECT_EQ(quote["average_cost_cents_per_kwh"], cents);
    }
  }
}

TEST(GoldenCases, CurveTableIsTheCtrlF4FileByteForByte) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TestProgram t(Keys(c) + "{C-F4}");
    PrepareDirectory(t.directory, c);
    t.Run([&] { StartProgram(t.program); });
    // The file is named after the billing demand the program holds once the run is over, so this
    // has to come after Run; 250 kW gives kw250.
    const std::string tableName = "kw" + std::to_string(t.program.inputs.billingDemandKw);
    ASSERT_TRUE(std::filesystem::exists(t.directory.path() / tableName));

    const CliRun run = RunTorve(QuoteArguments(c, t.directory.path().string(), "curve", "table"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, t.directory.Read(tableName));
  }
}

}  // namespace
}  // namespace torve
