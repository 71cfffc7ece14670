#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hours_in_month.h"
#include "engine/shortcut_method.h"
#include "engine/standard_method.h"
#include "state/program.h"
#include "tests/support/test_program.h"
#include "ui/colour_roles.h"

namespace torve::billing_testing {

using testing::TestProgram;

// Energy prices of block 1 (steps 1 to 4) and of blocks 2 to 4 of a made-up
// family; chosen so that no charge of the tests falls on a half cent.
struct TestRate {
  double baseCharge;
  double stepPrices[4];
  double blockPrices[3];
  double excessReactivePrice;
  double minBillDemandPrice;
  double minBillAllowanceKw;
};

inline constexpr TestRate kTestRates[4] = {
    {15.00, {0.1352, 0.1141, 0.1063, 0.1063}, {0.0962, 0.0893, 0.0851}, 1.10, 3.00, 5},
    {45.00, {0.0981, 0.0893, 0.0842, 0.0842}, {0.0723, 0.0614, 0.0562}, 0.95, 4.25, 30},
    {95.00, {0.0891, 0.0812, 0.0763, 0.0714}, {0.0643, 0.0561, 0.0512}, 0.85, 5.10, 500},
    {0, {}, {}, 0.80, 6.00, 10000},
};

// The made-up family: energy prices in component 3 of every cell of their
// block (block 1: of their step), and shortcut cells that are easy to tell
// apart: fixed amount base + 10 x (block - 1) + (step - 1), demand price
// block + step / 4 outside block 1.
inline void SetTestFamily(Program& program) {
  RateData& rates = program.rates;
  rates = RateData{};
  for (int rate = 1; rate <= 3; ++rate) {
    const TestRate& r = kTestRates[rate - 1];
    for (int block = 1; block <= 4; ++block) {
      for (int step = 1; step <= 4; ++step) {
        rates.Cell(rate, block, step, 1) = r.baseCharge + 10 * (block - 1) + (step - 1);
        rates.Cell(rate, block, step, 2) = block == 1 ? 0 : block + step / 4.0;
        rates.Cell(rate, block, step, 3) =
            block == 1 ? r.stepPrices[step - 1] : r.blockPrices[block - 2];
      }
    }
  }
  for (std::size_t rate = 1; rate <= 4; ++rate) {
    rates.excessReactivePrice[rate] = kTestRates[rate - 1].excessReactivePrice;
    rates.minBillDemandPrice[rate] = kTestRates[rate - 1].minBillDemandPrice;
    rates.minBillDemandAllowanceKw[rate] = kTestRates[rate - 1].minBillAllowanceKw;
  }
  rates.hlfBaseCharge = 850;
  rates.hlfDemandPrice = 9.75;
  rates.hlfEnergyPrice = 0.0415;
  rates.rateAdjName = "Efficiency credit";
  rates.rateAdjPercent = 1.5;
  program.settings.fcrName = "FCR-26";
  program.settings.fcrRate = 0.0185;
}

// One method's bill of the program's inputs into the program's bill, as the
// engine computes it, with the minimum-bill flag kept in the working state.
inline void ComputeStandardBill(Program& program) {
  torve::ComputeStandardBill(program.rates, program.inputs, program.bill);
  SetMinimumBillOn(program.state, program.bill.minimumBill);
}
inline void ComputeShortcutBill(Program& program) {
  torve::ComputeShortcutBill(program.rates, program.inputs, program.bill);
  SetMinimumBillOn(program.state, program.bill.minimumBill);
}
inline void ComputeHoursInMonthBill(Program& program) {
  torve::ComputeHoursInMonthBill(program.rates, program.inputs, program.settings.fcrRate,
                                 program.bill);
  SetMinimumBillOn(program.state, program.bill.minimumBill);
}

// A program on the colour palette (labels 23, amounts 31, literals 30) with
// the made-up family and the cursor in the customer field.
inline std::unique_ptr<TestProgram> NewProgram() {
  auto t = std::make_unique<TestProgram>();
  Program& program = t->program;
  SetTestFamily(program);
  program.settings.monitorType = 1;
  program.settings.calcMethod = 1;
  program.state.currentField = 1;
  SetColourRole(program, ROLE_MAIN_TEXT);
  return t;
}

// The worksheet inputs of a bill, texts and numbers alike.
inline void SetBill(Program& program, std::int16_t rate, std::int32_t demandKw,
                    std::int32_t energyKwh, float excessReactiveRkva = 0,
                    std::string_view taxText = "0") {
  BillInputs& inputs = program.inputs;
  inputs.selectedRate = rate;
  inputs.billingDemandKw = demandKw;
  inputs.billingDemandText = std::to_string(demandKw);
  inputs.energyKwh = energyKwh;
  inputs.energyText = std::to_string(energyKwh);
  inputs.excessReactiveRkva = excessReactiveRkva;
  inputs.taxPercentText = std::string(taxText);
  inputs.taxPercent = std::stod(std::string(taxText));
}

// A row's attributes as letters: L label 23, A amount 31, N picture literal
// 30, "." the blank screen's 7, "?" anything else.
inline std::string AttributeCodes(const TestProgram& t, int row) {
  std::string codes;
  for (const char attribute : t.Attributes(row)) {
    switch (static_cast<unsigned char>(attribute)) {
      case 23:
        codes += 'L';
        break;
      case 31:
        codes += 'A';
        break;
      case 30:
        codes += 'N';
        break;
      case 7:
        codes += '.';
        break;
      default:
        codes += '?';
        break;
    }
  }
  return codes;
}

// One expected screen row: the 80 characters and their attribute letters.
struct ExpectedRow {
  int row;
  std::string text;
  std::string attributes;
};

// Compares whole rows, text and attribute letters.
inline void ExpectRows(const TestProgram& t, const std::vector<ExpectedRow>& rows) {
  for (const ExpectedRow& expected : rows) {
    EXPECT_EQ(t.Row(expected.row), expected.text) << "row " << expected.row;
    EXPECT_EQ(AttributeCodes(t, expected.row), expected.attributes) << "row " << expected.row;
  }
}

// The attribute letters of the panels' usual rows.
inline const std::string kBlankAttributes = ".." + std::string(76, 'L') + "..";
inline const std::string kHeadingAttributes = ".." + std::string(76, 'A') + "..";
inline const std::string kDollarAttributes =
    ".." + std::string(62, 'L') + std::string(14, 'A') + "N.";
inline const std::string kQuantityAttributes =
    ".." + std::string(24, 'L') + std::string(11, 'A') + "N" + std::string(6, 'L') +
    std::string(11, 'A') + "N" + std::string(8, 'L') + std::string(14, 'A') + "N.";
inline const std::string kAdjustmentAttributes =
    ".." + std::string(63, 'L') + std::string(14, 'A') + ".";
inline const std::string kTaxAttributes = ".." + std::string(13, 'L') + std::string(7, 'A') +
                                          std::string(42, 'L') + std::string(14, 'A') + "N.";
inline const std::string kRuleAttributes = ".." + std::string(77, 'L') + ".";

inline const std::string kRule = std::string(64, ' ') + std::string(14, '\xC4') + "  ";

}  // namespace torve::billing_testing
