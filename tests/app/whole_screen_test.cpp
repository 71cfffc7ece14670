/*
 * Compares the full 25-row screen with a picture of it after a bill has been typed in.
 * SampleWorksheet runs the program until the keys are spent, so the comparison sees the finished
 * worksheet with its heading box, charges and total. The two bills differ in rate and size, and
 * with that in the number of energy steps and the row of the total. The second test also samples
 * colours, which the pictures do not show.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/app/sample_worksheet.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using app_testing::SampleWorksheet;
using testing::ExpectScreen;

// The whole screen after a start on the sample family and a typed bill, as a
// user sees it; every amount checked by hand against the sample prices.
TEST(WholeScreen, MediumStandardBill) {
  // At 250 kW, 200 hours of use are 50,000 kWh, so the energy just fills the first block and the
  // three blocks above it stay at zero. The block is split into steps of 3,000, 7,000 and the
  // remaining 40,000 kWh.
  SampleWorksheet t("{Enter}250{Enter}{Enter}50000{Enter}5{Enter}6{Enter}");
  const char* const expected[25] = {
      " ╔════════════════════════════╦═══════════════════════════════════════════════╗",
      " ║ ZR Family Calculator V1.01 ║ Customer Name:       > Sample Customer        ║",
      " ║ Small, Medium, Large, HLF  ║ Billing Demand: (kW) > 250                    ║",
      " ║ Fuel Cost Recovery: FCR-26 ║ ZR Rate Selected:    > Medium                 ║",
      " ╠════════════════════════════╣ Energy Used: (kWh)   > 50000                  ║",
      " ║ F1 - Help     F8 - Options ║ Excess Reactive:     > 5                      ║",
      " ║ F2 - Print    F10- Quit    ║ Tax Percentage:      > 6           Avg Cost:  ║",
      " ║ F6 - Toggle Calc Method    ║ Hours Use:           > 200        10.5 ¢/kWh  ║",
      " ╚════════════════════════════╩═══════════════════════════════════════════════╝",
      "",
      "  1. Base Charge                                                        $45.00",
      "  2. Energy Charge",
      "     <200 x Billing Demand      3,000 KWH  x   0.098000 $/KWH  =        294.00",
      "      (up to 50000 kWh)         7,000 KWH  x   0.089000 $/KWH  =        623.00",
      "                               40,000 KWH  x   0.084000 $/KWH  =      3,360.00",
      "     >200 x Billing Demand          0 KWH  x   0.072000 $/KWH  =          0.00",
      "     >400 x Billing Demand          0 KWH  x   0.061000 $/KWH  =          0.00",
      "     >600 x Billing Demand          0 KWH  x   0.056000 $/KWH  =          0.00",
      "  3. Fuel Cost                 50,000 KWH  x   0.018500 $/KWH  =        925.00",
      "  4. Excess Reactive                5 RKVA x       0.95 $/RKVA =          4.75",
      "  5. Rate Adjustment  (Efficiency credit)                        (       78.77)",
      "  6. Sales Tax   (6%)                                                   310.38",
      "                                                                ──────────────",
      "     Total Bill                                                      $5,483.36",
      "",
  };
  ExpectScreen(t.video, expected);
}

// A fourth step in the first block takes one more row than the medium bill needs, which moves the
// total from row 24 to row 25, the last on the screen.
TEST(WholeScreen, LargeBillWithFourStepRowsAndTheTotalOnRow25) {
  SampleWorksheet t("{Enter}1200{Enter}{Enter}1000000{Enter}5{Enter}6{Enter}");
  // Each block of 200 hours holds 200 x 1200 = 240,000 kWh. The first is split into 3,000, 7,000,
  // 190,000 and 40,000; two full blocks follow, and the last takes the remaining 280,000. The
  // credit is again cut to the cent: 1.5 % of 79,793.25 is 1,196.899, shown as 1,196.89.
  const char* const expected[25] = {
      " ╔════════════════════════════╦═══════════════════════════════════════════════╗",
      " ║ ZR Family Calculator V1.01 ║ Customer Name:       > Sample Customer        ║",
      " ║ Small, Medium, Large, HLF  ║ Billing Demand: (kW) > 1200                   ║",
      " ║ Fuel Cost Recovery: FCR-26 ║ ZR Rate Selected:    > Large                  ║",
      " ╠════════════════════════════╣ Energy Used: (kWh)   > 1000000                ║",
      " ║ F1 - Help     F8 - Options ║ Excess Reactive:     > 5                      ║",
      " ║ F2 - Print    F10- Quit    ║ Tax Percentage:      > 6           Avg Cost:  ║",
      " ║ F6 - Toggle Calc Method    ║ Hours Use:           > 833.3       8.0 ¢/kWh  ║",
      " ╚════════════════════════════╩═══════════════════════════════════════════════╝",
      "",
      "  1. Base Charge                                                        $95.00",
      "  2. Energy Charge",
      "     <200 x Billing Demand      3,000 KWH  x   0.089000 $/KWH  =        267.00",
      "      (up to 240000 kWh)        7,000 KWH  x   0.081000 $/KWH  =        567.00",
      "                              190,000 KWH  x   0.076000 $/KWH  =     14,440.00",
      "                               40,000 KWH  x   0.071000 $/KWH  =      2,840.00",
      "     >200 x Billing Demand    240,000 KWH  x   0.064000 $/KWH  =     15,360.00",
      "     >400 x Billing Demand    240,000 KWH  x   0.056000 $/KWH  =     13,440.00",
      "     >600 x Billing Demand    280,000 KWH  x   0.051000 $/KWH  =     14,280.00",
      "  3. Fuel Cost              1,000,000 KWH  x   0.018500 $/KWH  =     18,500.00",
      "  4. Excess Reactive                5 RKVA x       0.85 $/RKVA =          4.25",
      "  5. Rate Adjustment  (Efficiency credit)                        (    1,196.89)",
      "  6. Sales Tax   (6%)                                                 4,715.78",
      "                                                                ──────────────",
      "     Total Bill                                                     $83,312.14",
  };
  ExpectScreen(t.video, expected);
  // Labels white on blue, amounts bright white on blue, the worksheet values yellow on blue.
  EXPECT_EQ(t.video.At(25, 5).attribute, 0x17);
  // Column 78 holds the last digit of the total, the right edge of the amounts.
  EXPECT_EQ(t.video.At(25, 78).attribute, 0x1F);
  // Column 56 holds the first digit of the billing demand, just after the "> " mark.
  EXPECT_EQ(t.video.At(3, 56).attribute, 0x1E);
}

}  // namespace
}  // namespace torve
