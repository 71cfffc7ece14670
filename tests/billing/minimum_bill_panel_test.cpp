/*
 * Checks the minimum-bill panel on two levels: the finished screen rows after a full
 * recalculation, and the demand text on its own. The full path sets the bill's inputs, lets
 * RecalculateBill compute and draw, then compares the rows. The narrower tests run
 * ComputeCommonCharges and then ShowMinimumBill, so the panel is drawn whether or not the minimum
 * applies. The charges must be computed before the drawing, which shows their results.
 */
#include "billing/minimum_bill_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "billing/recalculate.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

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

TEST(MinimumBillPanel, ReplacesTheBillWhenItIsHigher) {
  // Both calculation methods must give the same rows. For 500 kW the charge is (500 - 30) x 4.25 =
  // 1,997.50, and with base and fuel the subtotal is 2,044.35. The 1.5 % adjustment, 30.665, is
  // cut to 30.66, and 6 % of the remaining 2,013.69 is 120.82.
  for (const std::int16_t method : {1, 2}) {
    SCOPED_TRACE(method);
    auto t = NewProgram();
    t->program.settings.calcMethod = method;
    SetBill(t->program, 2, 500, 100, 0, "6");
    RecalculateBill(t->program);
    ASSERT_EQ(t->program.state.minimumBillFlag, "ON");
    // The run of 17 A's covers columns 21 to 37, exactly the field of MinimumBillDemandText.
    const std::string kDemandAttributes = ".." + std::string(18, 'L') + std::string(17, 'A') +
                                          std::string(7, 'L') + std::string(11, 'A') + "N" +
                                          std::string(8, 'L') + std::string(14, 'A') + "N.";
    const std::vector<ExpectedRow> rows = {
        {10, std::string(80, ' '), kBlankAttributes},
        {11, std::string(80, ' '), kBlankAttributes},
        {12, "     MINIMUM BILL                                                               ",
         kHeadingAttributes},
        {13, std::string(80, ' '), kBlankAttributes},
        {14, "  1. Base Charge                                                        $45.00  ",
         kDollarAttributes},
        {15, "  2. Demand Charge      (500 - 30 KW) KW   x       4.25 $/KW   =      1,997.50  ",
         kDemandAttributes},
        {16, "  3. Fuel Cost                    100 KWH  x   0.018500 $/KWH  =          1.85  ",
         kQuantityAttributes},
        {17, "  4. Excess Reactive                0 RKVA x       0.95 $/RKVA =          0.00  ",
         kQuantityAttributes},
        {18, kRule, kRuleAttributes},
        {19, "     Sub Total                                                       $2,044.35  ",
         kDollarAttributes},
        {20, "  5. Rate Adjustment  (Efficiency credit)                        (       30.66) ",
         kAdjustmentAttributes},
        {21, "  6. Sales Tax   (6%)                                                   120.82  ",
         kTaxAttributes},
        {22, kRule, kRuleAttributes},
        {23, "     Total Bill                                                      $2,134.51  ",
         kDollarAttributes},
        {24, std::string(80, ' '), kBlankAttributes},
        {25, std::string(80, ' '), kBlankAttributes},
    };
    ExpectRows(*t, rows);
  }
}

TEST(MinimumBillPanel, DemandBelowTheAllowanceShowsBothNumbersAndNoCharge) {
  auto t = NewProgram();
  // 20 kW is 10 below the allowance of 30, and the charge stops at zero instead of becoming
  // -42.50.
  SetBill(t->program, 2, 20, 0);
  ComputeCommonCharges(t->program);
  ShowMinimumBill(t->program);
  EXPECT_EQ(t->Text(15, 21, 59), "     (20 - 30 KW) KW   x       4.25 $/KW   =          0.00 ");
}

TEST(MinimumBillPanel, DemandTextStaysInItsSeventeenColumns) {
  struct Case {
    std::int32_t demandKw;
    double allowanceKw;
    const char* text;
  };
  // The second case fills the 17 columns exactly. 123.456789 ends as 123.45, not 123.46, because
  // characters are dropped without rounding.
  const Case cases[] = {
      {500, 30, "    (500 - 30 KW)"},
      {999999, 500, "(999999 - 500 KW)"},
      // Too long with the unit: the unit goes first, then the end of the number.
      {999999, 500.5, " (999999 - 500.5)"},
      {999999, 123.456789, "(999999 - 123.45)"},
      {20, 2.5, "    (20 - 2.5 KW)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MinimumBillDemandText(c.demandKw, c.allowanceKw), c.text);
  }
  // The same cut seen on the screen: the text must not push the KW and x after it out of their
  // columns.
  auto t = NewProgram();
  t->program.rates.minBillDemandAllowanceKw[3] = 123.456789;
  SetBill(t->program, 3, 999999, 0);
  ComputeCommonCharges(t->program);
  ShowMinimumBill(t->program);
  EXPECT_EQ(t->Text(15, 3, 44), "2. Demand Charge  (999999 - 123.45) KW   x  ");
}

}  // namespace
}  // namespace torve
