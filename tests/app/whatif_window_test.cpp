#include "whatif/whatif_window.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/start_program.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::Padded;
using testing::TestProgram;

// A program started on the sample family, run until its keys are spent.
struct Worksheet : TestProgram {
  explicit Worksheet(std::string_view keys) {
    directory.CopySampleData();
    Keys(keys);
    Run([&] { StartProgram(program); });
  }
  // The window's text, columns 5 to 77.
  std::string Line(int row) const { return Text(row, 5, kWidth); }
  static constexpr std::size_t kWidth = 73;
};

// 30 kW and 6000 kWh on Small, no tax.
constexpr std::string_view kCustomer = "{Enter}30{Enter}{Enter}6000{Enter}";

TEST(WhatIfWindow, ShowsTheNextPricesTheChangePointsAndTheShaving) {
  Worksheet w(std::string(kCustomer) + "{F4}");
  // The bills by `torve whatif --demand 30 --energy 6000`: 774.74 now, 774.86
  // at 6,001 kWh; 6,000 kWh fill block 1 (200 kWh per kW); Small is allowed up
  // to 31 kW; shaving 3 kW leaves 27 kW, billed 768.83.
  const char* const expected[] = {
      "WHAT IF                                                  30 kW, 6,000 kWh",
      "",
      "Bill now                                     $774.74",
      "Next kWh (the bill at 6,001 kWh less it)       $0.12",
      "Next kW (the bill at 31 kW less it)            $0.00",
      "Next change in energy: at 6,001 kWh, one more kWh $0.10 from there",
      "  the next kWh falls in block 2",
      "Next change in demand: at 32 kW, one more kW $0.00 from there",
      "  Small is no longer allowed; the rate moves from Small to Medium",
      "Shaving 10 % of the demand (to 27 kW)        $768.83  saves $5.91",
      "",
      "",
      "F1: help   ESC: close",
  };
  for (int row = 11; row <= 23; ++row) {
    if (row == 12) continue;
    EXPECT_EQ(w.Line(row), Padded(expected[row - 11], Worksheet::kWidth)) << "row " << row;
  }
  EXPECT_EQ(w.Text(10, 4, 75), std::string(75, '\xDF'));  // the window's top edge
}

TEST(WhatIfWindow, EscClosesItAndChangesNothing) {
  Worksheet before(kCustomer);
  Worksheet after(std::string(kCustomer) + "{F4}{Esc}");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(after.Row(row), before.Row(row)) << "row " << row;
  }
  EXPECT_EQ(after.program.inputs.billingDemandKw, 30);
  EXPECT_EQ(after.program.inputs.energyKwh, 6000);
  EXPECT_EQ(after.program.inputs.selectedRate, before.program.inputs.selectedRate);
  Worksheet f10(std::string(kCustomer) + "{F4}{F10}");
  EXPECT_EQ(f10.Row(11), before.Row(11));
}

TEST(WhatIfWindow, F1ShowsTheKeysHelpWithF4Listed) {
  Worksheet keys(std::string(kCustomer) + "{F4}{F1}{Space}");
  EXPECT_EQ(keys.Text(13, 12, 20), "MORE WORKSHEET KEYS:");
  EXPECT_EQ(keys.Text(18, 12, 57), "F4       What if: next kWh and kW, next change, shave 10%");
  Worksheet back(std::string(kCustomer) + "{F4}{F1}{Esc}");
  EXPECT_EQ(back.Line(11).substr(0, 7), "WHAT IF");
}

}  // namespace
}  // namespace torve
