/*
 * Tests the shortcut method, which prices a whole bill from a single rate cell. The hours of use
 * pick the cell's block, and the energy or the demand picks its step; the cell then supplies a
 * fixed amount, a demand price and an energy price. The tests follow that path from classification
 * through pricing, rounding, adjustment and tax to the choice of the minimum bill and the drawn
 * panel. Most compute without drawing; the full panel test goes through RecalculateBill.
 */
#include "billing/shortcut_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "billing/recalculate.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

using billing_testing::ComputeShortcutBill;
using billing_testing::ExpectedRow;
using billing_testing::ExpectRows;
using billing_testing::kAdjustmentAttributes;
using billing_testing::kBlankAttributes;
using billing_testing::kDollarAttributes;
using billing_testing::kHeadingAttributes;
using billing_testing::kQuantityAttributes;
using billing_testing::kRule;
using billing_testing::kRuleAttributes;
using billing_testing::kTaxAttributes;
using billing_testing::kTestRates;
using billing_testing::NewProgram;
using billing_testing::SetBill;
using billing_testing::TestProgram;

// Computes without drawing. The common charges go first because the shortcut subtotal also
// contains fuel and excess reactive.
void ComputeBill(Program& program) {
  ComputeCommonCharges(program);
  ComputeShortcutBill(program);
}

// The block is energy divided by demand, with 200, 400 and 600 hours each still in the lower
// block: 20,000 kWh at 100 kW would be block 1, and 20,001 is block 2. The step limits are
// inclusive in the same way.
TEST(ShortcutMethod, ClassifiesTheBill) {
  struct Case {
    std::int16_t rate;
    std::int32_t demandKw;
    std::int32_t energyKwh;
    std::int16_t block;
    std::int16_t step;
  };
  // For Medium and Large the demand limits match the energy limits over 200 hours: 3000 / 200 = 15
  // kW, 10000 / 200 = 50 kW and, for Large, 200000 / 200 = 1000 kW. So 16 kW with 4800 kWh is 300
  // hours, block 2, and its first 200 hours hold 3200 kWh, already past step 1.
  const Case cases[] = {
      // Hours-use blocks.
      {1, 10, 2000, 1, 2},
      {2, 100, 20001, 2, 3},
      {2, 100, 40000, 2, 3},
      {2, 100, 40001, 3, 3},
      {2, 100, 60000, 3, 3},
      {2, 100, 60001, 4, 3},
      // Block 1: the energy, with limits of its own for Small.
      {1, 10, 25, 1, 1},
      {1, 10, 26, 1, 2},
      {1, 20, 3000, 1, 2},
      {1, 20, 3001, 1, 3},
      {1, 100, 10000, 1, 3},
      {1, 100, 10001, 1, 4},
      {2, 100, 3000, 1, 1},
      {2, 100, 3001, 1, 2},
      {2, 100, 10000, 1, 2},
      {2, 100, 10001, 1, 3},
      {3, 2000, 200000, 1, 3},
      {3, 2000, 200001, 1, 4},
      // Blocks 2 to 4: the billing demand, whatever the energy.
      {2, 15, 4500, 2, 1},
      {2, 16, 4800, 2, 2},
      {2, 50, 15000, 2, 2},
      {2, 51, 15300, 2, 3},
      {3, 1000, 300000, 2, 3},
      {3, 1001, 300300, 2, 4},
      {3, 1001, 700700, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "rate " << c.rate << ", " << c.demandKw << " kW, " << c.energyKwh << " kWh");
    auto t = NewProgram();
    SetBill(t->program, c.rate, c.demandKw, c.energyKwh);
    ComputeBill(t->program);
    const BillResult& bill = t->program.bill;
    EXPECT_EQ(bill.shortcutBlock, c.block);
    EXPECT_EQ(bill.shortcutStep, c.step);
    // The made-up family tells its cells apart by their fixed amount.
    EXPECT_EQ(bill.correctionFactor,
              kTestRates[c.rate - 1].baseCharge + 10 * (c.block - 1) + (c.step - 1));
  }
}

TEST(ShortcutMethod, PricesTheClassCell) {
  auto t = NewProgram();
  SetBill(t->program, 2, 100, 35000, 10, "6");
  ComputeBill(t->program);
  const BillResult& bill = t->program.bill;
  // 35,000 kWh at 100 kW is 350 hours, block 2, and 100 kW is above 50, step 3: base 45, plus 10
  // for the block and 2 for the step.
  EXPECT_EQ(bill.correctionFactor, 45 + 10 + 2);
  EXPECT_EQ(bill.shortcutDemandCharge, 100 * 2.75);
  EXPECT_DOUBLE_EQ(bill.shortcutEnergyCharge, 35000 * 0.0723);
  // 57 + 275 + 2530.5 + 9.5 = 2872, fuel 647.50.
  EXPECT_DOUBLE_EQ(bill.subtotal, 3519.5);
  EXPECT_DOUBLE_EQ(bill.rateAdjAmount, 52.79);
  EXPECT_DOUBLE_EQ(bill.salesTax, 208.00);  // 6 % of 3466.71 = 20800.26 cents
  EXPECT_DOUBLE_EQ(bill.totalBill, 3519.5 - 52.79 + 208.00);
  // Taken from the subtotal, before adjustment and tax: 351,950 cents / 35,000 kWh = 10.06, shown
  // to one decimal. The total would give 10.5.
  EXPECT_EQ(bill.averageCostCents, 10.1);
}

// A bill whose one cell holds the given amounts and nothing else is charged.
std::unique_ptr<TestProgram> OneCell(double fixed, double demandPrice, double energyPrice) {
  auto t = NewProgram();
  t->program.rates = RateData{};
  // The fuel rate is kept in the settings, so clearing the rates does not remove it.
  t->program.settings.fcrRate = 0;
  t->program.rates.Cell(1, 1, 1, 1) = fixed;
  t->program.rates.Cell(1, 1, 1, 2) = demandPrice;
  t->program.rates.Cell(1, 1, 1, 3) = energyPrice;
  t->program.rates.rateAdjPercent = 1.5;
  return t;
}

TEST(ShortcutMethod, RoundsItsPartsToTheCentOnlyAsOneSum) {
  auto t = OneCell(0.004, 0.0004, 0.004);
  SetBill(t->program, 1, 10, 1);
  ComputeBill(t->program);
  EXPECT_DOUBLE_EQ(t->program.bill.shortcutDemandCharge, 0.004);
  EXPECT_DOUBLE_EQ(t->program.bill.shortcutEnergyCharge, 0.004);
  // 0.004 three times is 0.012, which rounds to 0.01. Rounding each part first would give 0.00.
  EXPECT_EQ(t->program.bill.subtotal, 0.01);
}

TEST(ShortcutMethod, CutsTheAdjustmentAndTaxesWhatIsLeft) {
  auto t = OneCell(99.99, 0, 0);
  SetBill(t->program, 1, 10, 0, 0, "6");
  ComputeBill(t->program);
  const BillResult& bill = t->program.bill;
  EXPECT_EQ(bill.subtotal, 99.99);
  // 1.5 % of 99.99 is 1.49985, cut to 1.49 where rounding would give 1.50.
  EXPECT_EQ(bill.rateAdjAmount, 1.49);
  EXPECT_EQ(bill.salesTax, 5.91);  // 6 % of 98.50
  EXPECT_DOUBLE_EQ(bill.totalBill, 104.41);
  // With no energy there is nothing to divide by, and the average is 0.
  EXPECT_EQ(bill.averageCostCents, 0);
}

TEST(ShortcutMethod, MinimumBillAppliesOnlyWhenItIsHigher) {
  // Shortcut subtotal 99.99 + 10 kW x 1.00; minimum bill 99.99 + 10 kW x the price.
  auto t = OneCell(99.99, 1, 0);
  t->program.rates.minBillDemandAllowanceKw[1] = 0;
  t->program.rates.minBillDemandPrice[1] = 1;
  SetBill(t->program, 1, 10, 0);
  ComputeBill(t->program);
  // A tie at 109.99 leaves the shortcut bill in force; the minimum has to be strictly higher.
  EXPECT_EQ(t->program.bill.minBillSubtotal, t->program.bill.subtotal);
  EXPECT_EQ(t->program.state.minimumBillFlag, "OFF");

  t->program.rates.minBillDemandPrice[1] = 1.001;
  // Changed rates count only after computing again. 10 kW x 1.001 is 10.01, one cent above the
  // shortcut bill, and the flag turns from OFF to ON.
  ComputeBill(t->program);
  EXPECT_DOUBLE_EQ(t->program.bill.minBillSubtotal, 110.00);
  EXPECT_EQ(t->program.state.minimumBillFlag, "ON");
}

TEST(ShortcutMethodPanel, DrawsTheClassCellBill) {
  auto t = NewProgram();
  t->program.settings.calcMethod = 2;
  // 5000 kWh at 20 kW is 250 hours, block 2, and 20 kW lies between 15 and 50, step 2, hence the
  // correction factor 15 + 10 + 1 = 26. The subtotal is 26 + 50 + 481 + 92.50 = 649.50.
  SetBill(t->program, 1, 20, 5000, 0, "6");
  RecalculateBill(t->program);
  // If the minimum applied, its panel would be drawn instead and the rows below would not fit.
  ASSERT_EQ(t->program.state.minimumBillFlag, "OFF");
  const std::vector<ExpectedRow> rows = {
      {10, std::string(80, ' '), kBlankAttributes},
      {11, std::string(80, ' '), kBlankAttributes},
      {12, "     SHORTCUT METHOD                                                            ",
       kHeadingAttributes},
      {13, std::string(80, ' '), kBlankAttributes},
      {14, "  1. Correction Factor                                                  $26.00  ",
       kDollarAttributes},
      {15, "  2. Demand Charge                 20 KW   x       2.50 $/KW   =         50.00  ",
       kQuantityAttributes},
      {16, "  3. Energy Charge              5,000 KWH  x   0.096200 $/KWH  =        481.00  ",
       kQuantityAttributes},
      {17, "  4. Fuel Cost                  5,000 KWH  x   0.018500 $/KWH  =         92.50  ",
       kQuantityAttributes},
      {18, "  5. Excess Reactive                0 RKVA x       1.10 $/RKVA =          0.00  ",
       kQuantityAttributes},
      {19, kRule, kRuleAttributes},
      {20, "     Sub Total                                                         $649.50  ",
       kDollarAttributes},
      {21, "  6. Rate Adjustment  (Efficiency credit)                        (        9.74) ",
       kAdjustmentAttributes},
      {22, "  7. Sales Tax   (6%)                                                    38.39  ",
       kTaxAttributes},
      {23, kRule, kRuleAttributes},
      {24, "     Total Bill                                                        $678.15  ",
       kDollarAttributes},
      {25, std::string(80, ' '), kBlankAttributes},
  };
  ExpectRows(*t, rows);
}

TEST(ShortcutMethodPanel, LeavesTheCursorAtRow25Column3) {
  auto t = NewProgram();
  SetBill(t->program, 1, 20, 5000);
  ComputeBill(t->program);
  // Called directly, so the cursor is where this drawing left it and not where a later step of the
  // recalculation might put it.
  ShowShortcutBill(t->program);
  EXPECT_EQ(t->console.cursorRow(), 25);
  EXPECT_EQ(t->console.cursorColumn(), 3);
}

}  // namespace
}  // namespace torve
