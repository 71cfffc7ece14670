/*
 * Tests the standard method, which splits the energy into four blocks by hours of use and the
 * first block further into steps, then prices each part by itself. The first tests compute a bill
 * and check the split, rounding, adjustment, tax and minimum. The panel tests then compare whole
 * screen rows, mostly through RecalculateBill, which also decides whether the minimum-bill panel
 * is shown instead. Some tests replace the rates with an almost empty set so that one figure can
 * be followed to the total.
 */
#include "billing/standard_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "billing/recalculate.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

using billing_testing::AttributeCodes;
using billing_testing::ComputeStandardBill;
using billing_testing::ExpectedRow;
using billing_testing::ExpectRows;
using billing_testing::kAdjustmentAttributes;
using billing_testing::kBlankAttributes;
using billing_testing::kDollarAttributes;
using billing_testing::kQuantityAttributes;
using billing_testing::kRule;
using billing_testing::kRuleAttributes;
using billing_testing::kTaxAttributes;
using billing_testing::NewProgram;
using billing_testing::SetBill;
using billing_testing::TestProgram;

// The common charges must be computed first, since the standard subtotal includes fuel and excess
// reactive. Nothing is drawn here, so tests can look at the figures alone.
void ComputeBill(Program& program) {
  ComputeCommonCharges(program);
  ComputeStandardBill(program);
}

// One bill and its expected split. steps holds steps 1 to 4 of the first block, and blocks holds
// blocks 2 to 4. Both start at index 0, while the arrays in BillResult are read from the step or
// block number itself, hence the shifts by 1 and 2 in the loops.
struct SplitCase {
  std::int16_t rate;
  std::int32_t demandKw;
  std::int32_t energyKwh;
  double blockSizeKwh;
  std::array<std::int32_t, 4> steps;
  std::array<std::int32_t, 3> blocks;
};

// A block is 200 hours times the demand, and block 4 takes what the first three leave. Large at
// 1200 kW has blocks of 240,000 kWh, so 1,000,000 kWh leaves 280,000 for block 4. Its first block
// fills the steps up to 3000, 10,000 and 200,000 kWh, and the last 40,000 go to step 4.
TEST(StandardMethod, SplitsTheEnergyIntoBlocksAndSteps) {
  const SplitCase cases[] = {
      {2, 100, 50000, 20000, {3000, 7000, 10000, 0}, {20000, 10000, 0}},
      {1, 20, 10000, 4000, {25, 2975, 1000, 0}, {4000, 2000, 0}},
      {3, 1200, 1000000, 240000, {3000, 7000, 190000, 40000}, {240000, 240000, 280000}},
      // The third step of Small takes everything in block 1 above 3000 kWh.
      {1, 30, 9000, 6000, {25, 2975, 3000, 0}, {3000, 0, 0}},
      // Medium folds a fourth step into the third.
      {2, 2000, 300000, 400000, {3000, 7000, 290000, 0}, {0, 0, 0}},
      {3, 100, 10, 20000, {10, 0, 0, 0}, {0, 0, 0}},
      {3, 100, 0, 20000, {0, 0, 0, 0}, {0, 0, 0}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "rate " << c.rate << ", " << c.demandKw << " kW, " << c.energyKwh << " kWh");
    // A new program for each case, so that no kWh of an earlier split can stay in a step or block
    // that should be 0.
    auto t = NewProgram();
    SetBill(t->program, c.rate, c.demandKw, c.energyKwh);
    ComputeBill(t->program);
    const BillResult& bill = t->program.bill;
    EXPECT_EQ(bill.blockSizeKwh, c.blockSizeKwh);
    for (int step = 1; step <= 4; ++step) {
      EXPECT_EQ(bill.firstBlockStepKwh[step], c.steps[step - 1]) << "step " << step;
    }
    for (int block = 2; block <= 4; ++block) {
      EXPECT_EQ(bill.blockKwh[block], c.blocks[block - 2]) << "block " << block;
    }
  }
}

TEST(StandardMethod, RoundsEachChargeToTheCent) {
  auto t = NewProgram();
  t->program.rates.Cell(3, 1, 1, 3) = 0.0456789;
  SetBill(t->program, 3, 1000, 3000);
  ComputeBill(t->program);
  // 3000 kWh x 0.0456789 = 137.0367, rounded to 137.04. At 1000 kW the first block reaches 200,000
  // kWh, so all the energy falls in step 1.
  EXPECT_EQ(t->program.bill.firstBlockStepCharge[1], 137.04);
}

// A bill that is only its base charge, so the subtotal is exactly 1234.567.
std::unique_ptr<TestProgram> BaseChargeOnly(double baseCharge, double adjustmentPercent) {
  auto t = NewProgram();
  t->program.rates = RateData{};
  t->program.settings.fcrRate = 0;
  t->program.rates.Cell(1, 1, 1, 1) = baseCharge;
  t->program.rates.rateAdjPercent = adjustmentPercent;
  SetBill(t->program, 1, 20, 10000, 0, "6");
  return t;
}

TEST(StandardMethod, CutsTheRateAdjustmentAndRoundsTheTax) {
  struct Case {
    double percent;
    double adjustment;
    double tax;
    double total;
    const char* totalShown;
  };
  // For 1.5 %: 18.5185 is cut to 18.51, which leaves 1216.057; 6 % of that is 72.963, rounded to
  // 72.96. The total 1234.567 - 18.51 + 72.96 = 1289.017 keeps its fraction of a cent.
  const Case cases[] = {
      {1.5, 18.51, 72.96, 1289.017, "     $1,289.02 "},
      // floor(-1851.85) is -1852: a negative adjustment raises the bill.
      {-1.5, -18.52, 75.19, 1328.277, "     $1,328.28 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    auto t = BaseChargeOnly(1234.567, c.percent);
    RecalculateBill(t->program);
    const BillResult& bill = t->program.bill;
    EXPECT_EQ(bill.subtotal, 1234.567);
    EXPECT_DOUBLE_EQ(bill.rateAdjAmount, c.adjustment);
    EXPECT_DOUBLE_EQ(bill.salesTax, c.tax);
    EXPECT_DOUBLE_EQ(bill.totalBill, c.total);
    // The subtotal per kWh, 123,456.7 cents / 10,000 = 12.35, comes to 12.3. It is the same in
    // both cases because the adjustment and tax are not part of it.
    EXPECT_EQ(bill.averageCostCents, 12.3);
    // Only the shown text is rounded to the cent; totalBill itself is not.
    EXPECT_EQ(t->Text(24, 65, 15), c.totalShown);
  }
}

// A positive adjustment is a deduction and stands in the parentheses without a sign. A negative
// one is added to the bill, so the minus is what tells a surcharge from a credit on the panel.
TEST(StandardMethod, NegativeAdjustmentShowsItsSignInsideTheParentheses) {
  auto t = BaseChargeOnly(1234.567, -1.5);
  t->program.rates.rateAdjName = "Surcharge";
  RecalculateBill(t->program);
  EXPECT_EQ(t->Text(21, 3, 77),
            "5. Rate Adjustment  (Surcharge)                                (      -18.52)");
}

TEST(StandardMethod, MinimumBillAppliesOnlyWhenItIsHigher) {
  auto t = BaseChargeOnly(1234.567, 0);
  // Of the 20 kW one is above the allowance, but its price is still zero. Both bills are therefore
  // 1234.567, and a tie leaves the flag OFF.
  t->program.rates.minBillDemandAllowanceKw[1] = 19;
  ComputeBill(t->program);
  EXPECT_EQ(t->program.bill.minBillSubtotal, t->program.bill.subtotal);
  EXPECT_EQ(t->program.state.minimumBillFlag, "OFF");

  // One kW at 0.01 lifts the minimum a single cent above the standard bill, which is enough to
  // turn the flag ON.
  t->program.rates.minBillDemandPrice[1] = 0.01;
  ComputeBill(t->program);
  EXPECT_DOUBLE_EQ(t->program.bill.minBillSubtotal, 1234.577);
  EXPECT_EQ(t->program.state.minimumBillFlag, "ON");
}

TEST(StandardMethod, NoEnergyBillsTheBaseAndExcessReactiveCharges) {
  auto t = NewProgram();
  t->program.rates.excessReactivePrice[2] = 0.1234;
  // Without a demand price the minimum bill cannot come out higher than this one.
  t->program.rates.minBillDemandPrice[2] = 0;
  SetBill(t->program, 2, 100, 0, 10);
  ComputeBill(t->program);
  // 10 RKVA x 0.1234 = 1.234 enters the subtotal with its fraction of a cent, unlike the step
  // charges, which are rounded.
  EXPECT_DOUBLE_EQ(t->program.bill.subtotal, 45 + 1.234);
  EXPECT_EQ(t->program.bill.averageCostCents, 0);
}

// This panel has no subtotal row, so the sum behind the last rows is not visible: the charges add
// up to 1,226.28. The adjustment of 1.5 % is cut to 18.39, 6 % of the remaining 1,207.89 is 72.47,
// and the total is 1,280.36.
TEST(StandardMethodPanel, SmallBillWithThreeStepRows) {
  auto t = NewProgram();
  SetBill(t->program, 1, 20, 10000, 12.5f, "6");
  RecalculateBill(t->program);
  // Stops here if the minimum applies, because the rows would then belong to another panel.
  ASSERT_EQ(t->program.state.minimumBillFlag, "OFF");
  ExpectRows(
      *t,
      {
          {10, std::string(80, ' '), kBlankAttributes},
          {11, "  1. Base Charge                                                        $15.00  ",
           kDollarAttributes},
          {12, "  2. Energy Charge                                                              ",
           kBlankAttributes},
          {13, "     <200 x Billing Demand         25 KWH  x   0.135200 $/KWH  =          3.38  ",
           kQuantityAttributes},
          {14, "      (up to 4000 kWh)          2,975 KWH  x   0.114100 $/KWH  =        339.45  ",
           kQuantityAttributes},
          {15, "                                1,000 KWH  x   0.106300 $/KWH  =        106.30  ",
           kQuantityAttributes},
          {16, "     >200 x Billing Demand      4,000 KWH  x   0.096200 $/KWH  =        384.80  ",
           kQuantityAttributes},
          {17, "     >400 x Billing Demand      2,000 KWH  x   0.089300 $/KWH  =        178.60  ",
           kQuantityAttributes},
          {18, "     >600 x Billing Demand          0 KWH  x   0.085100 $/KWH  =          0.00  ",
           kQuantityAttributes},
          {19, "  3. Fuel Cost                 10,000 KWH  x   0.018500 $/KWH  =        185.00  ",
           kQuantityAttributes},
          // 12.5 RKVA shows as 13; the charge uses 12.5.
          {20, "  4. Excess Reactive               13 RKVA x       1.10 $/RKVA =         13.75  ",
           kQuantityAttributes},
          {21, "  5. Rate Adjustment  (Efficiency credit)                        (       18.39) ",
           kAdjustmentAttributes},
          {22, "  6. Sales Tax   (6%)                                                    72.47  ",
           kTaxAttributes},
          {23, kRule, kRuleAttributes},
          {24, "     Total Bill                                                      $1,280.36  ",
           kDollarAttributes},
          {25, std::string(80, ' '), kBlankAttributes},
      });
}

// Rows 10 and 12 are not listed and so not compared. The tax row's attributes are written out
// instead of using kTaxAttributes, which serves the one-digit (6%) and (0%) elsewhere: nine A's
// cover columns 16 to 24, and (4.5%) stands in 18 to 23. The tax is 4.5 % of 4,791.40 - 71.87 =
// 4,719.53, which gives 212.38.
TEST(StandardMethodPanel, MediumBillShowsTheWholeTaxPercentage) {
  auto t = NewProgram();
  SetBill(t->program, 2, 100, 50000, 0, "4.5");
  RecalculateBill(t->program);
  ExpectRows(
      *t,
      {
          {11, "  1. Base Charge                                                        $45.00  ",
           kDollarAttributes},
          {13, "     <200 x Billing Demand      3,000 KWH  x   0.098100 $/KWH  =        294.30  ",
           kQuantityAttributes},
          {14, "      (up to 20000 kWh)         7,000 KWH  x   0.089300 $/KWH  =        625.10  ",
           kQuantityAttributes},
          {15, "                               10,000 KWH  x   0.084200 $/KWH  =        842.00  ",
           kQuantityAttributes},
          {16, "     >200 x Billing Demand     20,000 KWH  x   0.072300 $/KWH  =      1,446.00  ",
           kQuantityAttributes},
          {17, "     >400 x Billing Demand     10,000 KWH  x   0.061400 $/KWH  =        614.00  ",
           kQuantityAttributes},
          {18, "     >600 x Billing Demand          0 KWH  x   0.056200 $/KWH  =          0.00  ",
           kQuantityAttributes},
          {19, "  3. Fuel Cost                 50,000 KWH  x   0.018500 $/KWH  =        925.00  ",
           kQuantityAttributes},
          {20, "  4. Excess Reactive                0 RKVA x       0.95 $/RKVA =          0.00  ",
           kQuantityAttributes},
          {21, "  5. Rate Adjustment  (Efficiency credit)                        (       71.87) ",
           kAdjustmentAttributes},
          {22, "  6. Sales Tax   (4.5%)                                                 212.38  ",
           ".." + std::string(13, 'L') + std::string(9, 'A') + std::string(40, 'L') +
               std::string(14, 'A') + "N."},
          {23, kRule, kRuleAttributes},
          {24, "     Total Bill                                                      $4,931.91  ",
           kDollarAttributes},
          {25, std::string(80, ' '), kBlankAttributes},
      });
}

// The fourth step row moves everything below it down by one, so the total lands on row 25 instead
// of 24 and the panel fills the bill area to its last row. No tax text is given, and the tax row
// still appears, with 0% and 0.00.
TEST(StandardMethodPanel, LargeBillHasFourStepRowsAndTheTotalOnRow25) {
  auto t = NewProgram();
  SetBill(t->program, 3, 1200, 1000000);
  RecalculateBill(t->program);
  ExpectRows(
      *t,
      {
          {10, std::string(80, ' '), kBlankAttributes},
          {11, "  1. Base Charge                                                        $95.00  ",
           kDollarAttributes},
          {12, "  2. Energy Charge                                                              ",
           kBlankAttributes},
          {13, "     <200 x Billing Demand      3,000 KWH  x   0.089100 $/KWH  =        267.30  ",
           kQuantityAttributes},
          {14, "      (up to 240000 kWh)        7,000 KWH  x   0.081200 $/KWH  =        568.40  ",
           kQuantityAttributes},
          {15, "                              190,000 KWH  x   0.076300 $/KWH  =     14,497.00  ",
           kQuantityAttributes},
          {16, "                               40,000 KWH  x   0.071400 $/KWH  =      2,856.00  ",
           kQuantityAttributes},
          {17, "     >200 x Billing Demand    240,000 KWH  x   0.064300 $/KWH  =     15,432.00  ",
           kQuantityAttributes},
          {18, "     >400 x Billing Demand    240,000 KWH  x   0.056100 $/KWH  =     13,464.00  ",
           kQuantityAttributes},
          {19, "     >600 x Billing Demand    280,000 KWH  x   0.051200 $/KWH  =     14,336.00  ",
           kQuantityAttributes},
          {20, "  3. Fuel Cost              1,000,000 KWH  x   0.018500 $/KWH  =     18,500.00  ",
           kQuantityAttributes},
          {21, "  4. Excess Reactive                0 RKVA x       0.85 $/RKVA =          0.00  ",
           kQuantityAttributes},
          {22, "  5. Rate Adjustment  (Efficiency credit)                        (    1,200.23) ",
           kAdjustmentAttributes},
          {23, "  6. Sales Tax   (0%)                                                     0.00  ",
           kTaxAttributes},
          {24, kRule, kRuleAttributes},
          {25, "     Total Bill                                                     $78,815.47  ",
           kDollarAttributes},
      });
}

TEST(StandardMethodPanel, VeryLargeBlockSizeIsCutToTheLabelColumn) {
  auto t = NewProgram();
  // 200 x 500,000 kW gives a block size of 100,000,000 kWh. The label has 24 characters of room,
  // so its closing parenthesis is lost and the quantity stays in its column. The 1000 kWh all fit
  // in step 1, which leaves 0 on this row.
  SetBill(t->program, 3, 500000, 1000);
  ComputeBill(t->program);
  // Drawn directly, so the minimum-bill panel cannot take its place at such a demand.
  ShowStandardBill(t->program);
  EXPECT_EQ(t->Text(14, 3, 42), "    (up to 100000000 kWh          0 KWH  x");
}

TEST(StandardMethodPanel, LongAdjustmentNameKeepsTheAmountInPlace) {
  auto t = NewProgram();
  // The name is cut to its first 40 characters, ending in "Winter fu". The closing parenthesis and
  // the amount stay where a short name has them.
  t->program.rates.rateAdjName = "Efficiency credit for schools, Winter fuel surcharge";
  SetBill(t->program, 2, 100, 50000);
  RecalculateBill(t->program);
  EXPECT_EQ(t->Text(21, 3, 77),
            "5. Rate Adjustment  (Efficiency credit for schools, Winter fu) (       71.87)");
  // The attributes must not depend on the length of the name: they are the same as for the short
  // one.
  EXPECT_EQ(AttributeCodes(*t, 21), kAdjustmentAttributes);
}

}  // namespace
}  // namespace torve
