/*
 * Checks what RecalculateBill does around the bill itself: it brings demand, hours and rate into
 * their ranges, writes the corrected values back to inputs and screen, and shows the hours use.
 * The CommonCharges tests call ComputeCommonCharges alone to look at the minimum bill's amounts
 * and their rounding. The remaining tests cover an unknown calculation method and state carried
 * from one bill to the next. Most start from the fixture's program, whose cursor stands in field
 * 1.
 */
#include "billing/recalculate.h"

#include <gtest/gtest.h>

#include "engine/rate_eligibility.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

using billing_testing::NewProgram;
using billing_testing::SetBill;

TEST(RateEligibility, FollowsTheBillingDemand) {
  struct Case {
    std::int32_t demandKw;
    std::int16_t lowest;
    std::int16_t highest;
  };
  // Neighbouring rates overlap: 30 and 31 kW allow rates 1 and 2, 500 to 525 kW allow 2 and 3, and
  // from 10000 kW on rate 4 joins rate 3. The cases sit on both sides of these edges.
  const Case cases[] = {
      {5, 1, 1},   {29, 1, 1},  {30, 1, 2},  {31, 1, 2},   {32, 2, 2},    {499, 2, 2},
      {500, 2, 3}, {525, 2, 3}, {526, 3, 3}, {9999, 3, 3}, {10000, 3, 4}, {999999, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.demandKw);
    auto t = NewProgram();
    SetBill(t->program, 1, c.demandKw, 0);
    RecalculateBill(t->program);
    EXPECT_EQ(t->program.state.minAllowedRate, c.lowest);
    EXPECT_EQ(t->program.state.maxAllowedRate, c.highest);
  }
}

// A rate outside the range moves to the nearer end: rate 1 at 510 kW becomes 2, although 3 is
// allowed as well, and rate 3 at 510 kW stays. Rate 0 counts as too low and becomes 1.
TEST(RateEligibility, MovesTheRateIntoTheAllowedRange) {
  struct Case {
    std::int16_t rate;
    std::int32_t demandKw;
    std::int16_t rateAfter;
    const char* nameShown;
  };
  const Case cases[] = {
      {2, 20, 1, "Small  "},    {2, 600, 3, "Large  "}, {4, 9999, 3, "Large  "},
      {1, 40, 2, "Medium "},    {1, 510, 2, "Medium "}, {3, 510, 3, "Large  "},
      {4, 10000, 4, "HLF    "}, {0, 5, 1, "Small  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.rate << " at " << c.demandKw << " kW");
    auto t = NewProgram();
    SetBill(t->program, c.rate, c.demandKw, 1000);
    RecalculateBill(t->program);
    EXPECT_EQ(t->program.inputs.selectedRate, c.rateAfter);
    EXPECT_EQ(t->Text(4, 56, 7), c.nameShown);
  }
  // 100 kW allows rate 2 alone, so even a rate number that does not exist ends there.
  EXPECT_EQ(ClampRate(7, AllowedRatesFor(100)), 2);
}

TEST(RecalculateBill, LeavesTheRateNameToTheRateChooser) {
  auto t = NewProgram();
  // With the cursor in field 3 the name is not drawn; the test above sees it because NewProgram
  // sets field 1.
  t->program.state.currentField = 3;
  SetBill(t->program, 2, 100, 1000);
  RecalculateBill(t->program);
  EXPECT_EQ(t->Text(4, 56, 7), "       ");
}

// The number, its text and the screen field must all change to 5, or they would disagree. The
// hours use is worked out after the raise, 100 / 5 = 20, which also keeps a demand of 0 out of the
// division.
TEST(RecalculateBill, RaisesADemandBelowFiveKw) {
  for (const std::int32_t demand : {0, 1, 4, -20}) {
    SCOPED_TRACE(demand);
    auto t = NewProgram();
    SetBill(t->program, 1, demand, 100);
    RecalculateBill(t->program);
    EXPECT_EQ(t->program.inputs.billingDemandKw, 5);
    EXPECT_EQ(t->program.inputs.billingDemandText, "5");
    EXPECT_EQ(t->Text(3, 56, 8), "5       ");
    EXPECT_EQ(t->program.state.hoursUse, 20);
  }
}

TEST(RecalculateBill, KeepsTheHoursInMonthBetweenOneAnd1500) {
  auto t = NewProgram();
  SetBill(t->program, 4, 10000, 100);
  t->program.inputs.hoursInMonth = 0;
  t->program.inputs.hoursInMonthText = "0";
  RecalculateBill(t->program);
  EXPECT_EQ(t->program.inputs.hoursInMonth, 1);
  EXPECT_EQ(t->program.inputs.hoursInMonthText, "1");
  EXPECT_EQ(t->Text(8, 56, 6), "1     ");

  // The number already stands at the limit and just the text is too high. The text must be
  // corrected even though the number does not change.
  t->program.inputs.hoursInMonth = 1500;
  t->program.inputs.hoursInMonthText = "1600";
  RecalculateBill(t->program);
  EXPECT_EQ(t->program.inputs.hoursInMonthText, "1500");
  EXPECT_EQ(t->Text(8, 56, 6), "1500  ");
}

// 299999 / 100 is 2999.99 and shows 2999.9, since rounding would give 3000, which is already "Too
// High". 7 / 20 is .35 and shows .3. Values below 1 have no leading zero, and whole numbers no
// decimal point. 0.7 has no exact binary form, yet the cut must not turn it into .6.
TEST(RecalculateBill, ShowsTheHoursUseCutToOneDecimal) {
  struct Case {
    std::int32_t demandKw;
    std::int32_t energyKwh;
    const char* shown;
  };
  const Case cases[] = {
      {20, 0, " 0        "}, {100, 299999, " 2999.9   "}, {100, 300000, " Too High "},
      {20, 7, " .3       "}, {10, 7, " .7       "},       {20, 3000, " 150      "},
      {3, 10, " 2        "},  // the demand is raised to 5 first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.energyKwh << " kWh at " << c.demandKw << " kW");
    auto t = NewProgram();
    SetBill(t->program, 1, c.demandKw, c.energyKwh);
    RecalculateBill(t->program);
    EXPECT_EQ(t->Text(8, 33, 33).substr(0, 15), "Hours Use:     ");
    EXPECT_EQ(t->Text(8, 55, 10), std::string(c.shown).substr(0, 10));
  }
}

TEST(RecalculateBill, HoursInMonthRateShowsItsField) {
  auto t = NewProgram();
  SetBill(t->program, 4, 10000, 5400000);
  t->program.inputs.hoursInMonthText = "720";
  RecalculateBill(t->program);
  EXPECT_EQ(t->Text(8, 33, 31), "Hours in Month:      > 720     ");
  // Index 32 is column 33, where the label starts; index 55 is column 56, the first digit of the
  // hours.
  EXPECT_EQ(static_cast<int>(t->Attributes(8)[32]), 23);
  EXPECT_EQ(static_cast<int>(t->Attributes(8)[55]), 30);  // the value attribute
}

TEST(CommonCharges, ComputesTheMinimumBill) {
  auto t = NewProgram();
  Program& p = t->program;
  // 2 % of 100.99 is 201.98 cents, cut to 2.01.
  p.rates.Cell(2, 1, 1, 1) = 100.99;
  // Without demand price, fuel and excess reactive, the subtotal is the base charge alone, so the
  // odd cents reach the adjustment unchanged.
  p.rates.minBillDemandPrice[2] = 0;
  p.rates.rateAdjPercent = 2;
  p.settings.fcrRate = 0;
  SetBill(p, 2, 100, 0, 0, "6");
  ComputeCommonCharges(p);
  EXPECT_EQ(p.bill.minBillSubtotal, 100.99);
  EXPECT_EQ(p.bill.minBillRateAdjAmount, 2.01);
  EXPECT_DOUBLE_EQ(p.bill.minBillSalesTax, 5.94);  // 6 % of 98.98 = 593.88 cents
  EXPECT_DOUBLE_EQ(p.bill.minBillTotal, 100.99 - 2.01 + 5.94);
}

// 20 kW is below rate 2's allowance of 30 kW.
TEST(CommonCharges, MinimumBillDemandChargeIsNeverNegative) {
  auto t = NewProgram();
  SetBill(t->program, 2, 20, 1000);
  ComputeCommonCharges(t->program);
  EXPECT_EQ(t->program.bill.minBillDemandKw, 0);
  EXPECT_EQ(t->program.bill.minBillDemandCharge, 0);
}

// The allowance of 19 leaves 1 kW of the 20, so demand and excess reactive come to 0.004 each. The
// excess reactive charge itself must stay unrounded for their sum to reach a cent.
TEST(CommonCharges, RoundsDemandAndExcessReactiveChargesTogether) {
  auto t = NewProgram();
  Program& p = t->program;
  p.rates.minBillDemandPrice[1] = 0.004;
  p.rates.minBillDemandAllowanceKw[1] = 19;
  p.rates.excessReactivePrice[1] = 0.004;
  p.settings.fcrRate = 0.01;
  SetBill(p, 1, 20, 3, 1);
  ComputeCommonCharges(p);
  EXPECT_DOUBLE_EQ(p.bill.excessReactiveCharge, 0.004);
  EXPECT_EQ(p.bill.fuelCost, 0.03);
  // 0.004 + 0.004 is a cent; each alone would be none. The base charge adds as it stands.
  EXPECT_DOUBLE_EQ(p.bill.minBillSubtotal, 0.01 + 0.03 + 15);
}

// The ordinary bill would be far higher here: 5000 kWh cost over 400 dollars at any price of rate
// 1, against a minimum demand charge of 45. The panel appears for want of a method, not because
// the minimum is higher.
TEST(RecalculateBill, UnknownMethodBeepsAndShowsTheMinimumBill) {
  auto t = NewProgram();
  t->program.settings.calcMethod = 3;
  SetBill(t->program, 1, 20, 5000);
  RecalculateBill(t->program);
  ASSERT_EQ(t->speaker.sounds.size(), 1u);
  EXPECT_TRUE(t->speaker.sounds[0].beep);
  EXPECT_EQ(t->Text(12, 3, 15), "   MINIMUM BILL");
}

// The report prints the hours use of the working state: an HLF bill keeps the
// hours use of its own energy, not the one of the last bill of rates 1 to 3.
TEST(RecalculateBill, HoursInMonthRateKeepsItsOwnHoursUse) {
  auto t = NewProgram();
  SetBill(t->program, 1, 20, 2000);
  RecalculateBill(t->program);
  EXPECT_EQ(t->program.state.hoursUse, 100);
  SetBill(t->program, 4, 10000, 5000000);
  // 5,000,000 kWh / 10000 kW is 500 hours; a value left from the first bill would be 100.
  RecalculateBill(t->program);
  EXPECT_EQ(t->program.state.hoursUse, 500);
}

// Without a method the minimum bill is the bill: the flag says so, and the
// average cost is left blank beside its panel rather than showing a figure of
// an earlier bill.
TEST(RecalculateBill, UnknownMethodBillsTheMinimumBill) {
  auto t = NewProgram();
  // An ordinary bill comes first, so that the flag is OFF and an average cost could be left on the
  // screen.
  SetBill(t->program, 2, 100, 50000);
  RecalculateBill(t->program);
  ASSERT_EQ(t->program.state.minimumBillFlag, "OFF");
  t->program.settings.calcMethod = 3;
  RecalculateBill(t->program);
  EXPECT_EQ(t->program.state.minimumBillFlag, "ON");
  EXPECT_EQ(t->program.bill.payableTotal, t->program.bill.minBillTotal);
  EXPECT_EQ(t->Text(8, 65, 12), std::string(12, ' '));
}

}  // namespace
}  // namespace torve
