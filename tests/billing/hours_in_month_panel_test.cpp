/*
 * Checks the bill of rate 4 of the made-up family, which is billed for at least 75 % of the energy
 * its demand could use in the month's hours. The first three tests set the inputs, call the
 * fixture's compute function and read the program's bill and minimum-bill flag. The last one goes
 * through RecalculateBill and compares the painted rows, text and attributes. The order is always
 * inputs, then computation, then checks, since the computation writes its results into the
 * program.
 */
#include "billing/hours_in_month_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "billing/recalculate.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

using billing_testing::AttributeCodes;
using billing_testing::ComputeHoursInMonthBill;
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
using billing_testing::NewProgram;
using billing_testing::SetBill;

TEST(HoursInMonthBill, BillsAtLeastASeventyFivePercentLoadFactor) {
  struct Case {
    std::int32_t demandKw;
    std::int16_t hours;
    std::int32_t energyKwh;
    double loadFactorPercent;
    const char* flag;
    std::int32_t billedKwh;
  };
  // Minimum energy is demand x hours x 0.75: 10,000 kW over 720 h gives 5,400,000 kWh. Reaching it
  // exactly leaves the flag OFF, and one kWh less turns it ON. Use above the full 7,200,000 kWh is
  // not capped: the third case expects a load factor of about 111 %.
  const Case cases[] = {
      {10000, 720, 5400000, 75, "OFF", 5400000},
      {10000, 720, 5399999, 5399999 / 7200000.0 * 100, "ON", 5400000},
      {10000, 720, 8000000, 8000000 / 7200000.0 * 100, "OFF", 8000000},
      {10000, 1500, 0, 0, "ON", 11250000},
      {10001, 1, 0, 0, "ON", 7501},  // 7500.75 to the nearest kWh
      {10002, 1, 0, 0, "ON", 7502},  // 7501.5: the half goes to the even neighbour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.demandKw << " kW, " << c.hours << " h, " << c.energyKwh << " kWh");
    // A fresh program for each case, so no flag or bill carries over from the case before.
    auto t = NewProgram();
    SetBill(t->program, 4, c.demandKw, c.energyKwh);
    t->program.inputs.hoursInMonth = c.hours;
    ComputeHoursInMonthBill(t->program);
    EXPECT_DOUBLE_EQ(t->program.bill.loadFactorPercent, c.loadFactorPercent);
    EXPECT_EQ(t->program.state.minimumBillFlag, c.flag);
    EXPECT_EQ(t->program.bill.billedEnergyKwh, c.billedKwh);
  }
}

TEST(HoursInMonthBill, RoundsTheChargesButNotTheSubtotal) {
  auto t = NewProgram();
  Program& p = t->program;
  p.rates.hlfDemandPrice = 1.2345;
  p.rates.excessReactivePrice[4] = 1.2345;
  // 10,001 kW x 720 h is 7,200,720 kWh, a load factor of 100 %, so the energy billed equals the
  // energy used.
  SetBill(p, 4, 10001, 7200720, 10, "6");
  p.inputs.hoursInMonth = 720;
  ComputeHoursInMonthBill(p);
  EXPECT_EQ(p.bill.hlfDemandCharge, 12346.23);   // 12346.2345
  EXPECT_EQ(p.bill.hlfEnergyCharge, 298829.88);  // 7200720 x 0.0415
  EXPECT_EQ(p.bill.fuelCost, 133213.32);         // 7200720 x 0.0185
  // The reactive charge keeps its half cent, 10 x 1.2345, and carries it into the subtotal of
  // 445,251.775.
  EXPECT_DOUBLE_EQ(p.bill.excessReactiveCharge, 12.345);
  EXPECT_DOUBLE_EQ(p.bill.subtotal, 850 + 12346.23 + 298829.88 + 133213.32 + 12.345);
  // 445,251.775 over 7,200,720 kWh is 6.183 cents, kept to a tenth. Taken after the 1.5 % credit
  // it would be 6.1.
  EXPECT_EQ(p.bill.averageCostCents, 6.2);

  // The average cost follows the subtotal: the tax leaves it as it was.
  const double averageCost = p.bill.averageCostCents;
  const double total = p.bill.totalBill;
  // SetBill leaves the 720 hours alone, so the tax is the one input that differs in the second
  // bill.
  SetBill(p, 4, 10001, 7200720, 10, "0");
  ComputeHoursInMonthBill(p);
  EXPECT_EQ(p.bill.averageCostCents, averageCost);
  EXPECT_LT(p.bill.totalBill, total);
}

TEST(HoursInMonthBill, FuelFollowsTheEnergyUsed) {
  auto t = NewProgram();
  SetBill(t->program, 4, 10000, 0);
  ComputeHoursInMonthBill(t->program);
  EXPECT_EQ(t->program.bill.fuelCost, 0);
  // With no energy used the average is 0, although the subtotal is not: there is nothing to divide
  // by.
  EXPECT_EQ(t->program.bill.averageCostCents, 0);
  EXPECT_GT(t->program.bill.hlfEnergyCharge, 0);
}

TEST(HoursInMonthPanel, ShowsTheMinimumEnergyAndTheEnergyUsed) {
  auto t = NewProgram();
  SetBill(t->program, 4, 10000, 5399999, 0, "6");
  // The hours go in as text here, where the tests above that set them use the number.
  t->program.inputs.hoursInMonthText = "720";
  RecalculateBill(t->program);
  // The load factor of 74.99999 % shows as 75.0 % and the bill is still a minimum bill. Energy is
  // charged on 5,400,000 kWh, fuel on the 5,399,999 used. The adjustment, 1.5 % of 422,349.98 or
  // 6,335.2497, appears as 6,335.24, cut rather than rounded; the tax is 6 % of the remaining
  // 416,014.74.
  const std::vector<ExpectedRow> rows = {
      {10, std::string(80, ' '), kHeadingAttributes},
      {11, "     MINIMUM BILL                                                               ",
       kHeadingAttributes},
      {12, "     Load Factor =  75.0%                                                       ",
       kHeadingAttributes},
      {13, std::string(80, ' '), kBlankAttributes},
      {14, "  1. Base Charge                                                       $850.00  ",
       kDollarAttributes},
      {15, "  2. Demand Charge             10,000 KW   x       9.75 $/KW   =     97,500.00  ",
       kQuantityAttributes},
      {16, "  3. Energy Charge          5,400,000 KWH  x   0.041500 $/KWH  =    224,100.00  ",
       kQuantityAttributes},
      {17, "  4. Fuel Cost              5,399,999 KWH  x   0.018500 $/KWH  =     99,899.98  ",
       kQuantityAttributes},
      {18, "  5. Excess Reactive                0 RKVA x       0.80 $/RKVA =          0.00  ",
       kQuantityAttributes},
      {19, kRule, kRuleAttributes},
      {20, "     Sub Total                                                     $422,349.98  ",
       kDollarAttributes},
      {21, "  6. Rate Adjustment  (Efficiency credit)                        (    6,335.24) ",
       kAdjustmentAttributes},
      {22, "  7. Sales Tax   (6%)                                                24,960.88  ",
       kTaxAttributes},
      {23, kRule, kRuleAttributes},
      {24, "     Total Bill                                                    $440,975.62  ",
       kDollarAttributes},
      {25, std::string(80, ' '), kBlankAttributes},
  };
  ExpectRows(*t, rows);

  // One more kWh reaches the minimum. The panel is painted over the earlier one, so a blank row 11
  // proves the old heading is erased while its attributes stay.
  SetBill(t->program, 4, 10000, 5400000, 0, "6");
  RecalculateBill(t->program);
  EXPECT_EQ(t->Row(11), std::string(80, ' '));
  EXPECT_EQ(AttributeCodes(*t, 11), kHeadingAttributes);
}

}  // namespace
}  // namespace torve
