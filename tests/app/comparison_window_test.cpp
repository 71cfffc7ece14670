#include "comparison/comparison_window.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/start_program.h"
#include "billing/recalculate.h"
#include "state/constants.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::Padded;
using testing::TestProgram;

// The sample family's DEFAULT.DAT with another monitor type.
constexpr std::string_view kMonochromeDefaults =
    "\"This file contains the defaults for the QBC ZR Calculator\"\r\n"
    "\"Calculation Method:  1=Standard, 2=Shortcut\",1\r\n"
    "\"Screen Display:      1=Color,  2=B/W       \",2\r\n"
    "\"Printing Device: LPT (1,2 or 3)            \",1\r\n"
    "\"Amount of Indent while printing:           \",0\r\n"
    "\"Customer's Name:                           \",\"Sample Customer\"\r\n";

// A program started on the sample family, run until its keys are spent.
struct Worksheet : TestProgram {
  explicit Worksheet(std::string_view keys, bool monochrome = false,
                     std::string_view defaults = {}) {
    directory.CopySampleData();
    if (monochrome) directory.Write("DEFAULT.DAT", kMonochromeDefaults);
    if (!defaults.empty()) directory.Write("DEFAULT.DAT", defaults);
    Keys(keys);
    Run([&] { StartProgram(program); });
  }
  // The window's text, columns 5 to 77.
  std::string Line(int row) const { return Text(row, 5, kWidth); }
  std::string LineAttributes(int row) const { return Attributes(row).substr(4, kWidth); }
  static constexpr std::size_t kWidth = 73;
};

// 30 kW and 6000 kWh, no tax: Small and Medium are allowed.
constexpr std::string_view kSmallCustomer = "{Enter}30{Enter}{Enter}6000{Enter}";

// Colour attribute bytes of the worksheet's roles: 1 (texts), 4 (values), 21 (chosen).
constexpr char kColourText = 0x17;
constexpr char kColourValue = 0x1E;
constexpr char kColourChosen = 0x0E;

TEST(ComparisonWindow, ListsEveryRateAndMethodWithTheCheapestAndTheBreakEvens) {
  Worksheet w(std::string(kSmallCustomer) + "{F7}");
  // Small standard: 15 + 3.38 + 339.15 + 318.00 + fuel 111.00 = 786.53, less
  // 1.5 % (11.79); Medium standard: 45 + 294 + 267 + 111 = 717, less 10.75.
  const char* const expected[] = {
      "RATE COMPARISON                                          30 kW, 6,000 kWh",
      "",
      "  Small   standard            $774.74    13.1 \x9B/kWh       selected",
      "  Small   shortcut            $774.73    13.1 \x9B/kWh",
      "* Medium  standard            $706.25    12.0 \x9B/kWh",
      "  Medium  shortcut            $706.25    12.0 \x9B/kWh",
      "  Large   standard      not for 30 kW",
      "  Large   shortcut      not for 30 kW",
      "  HLF     load factor   not for 30 kW",
      "* Cheapest: Medium standard, saves $68.49 on the rate selected",
      "Small/Medium both methods: Small from 460 kWh (15.3 h),",
      "  Medium from 1,843 kWh (61.4 h)",
      "UP/DOWN: choose   ENTER: take   PGDN: map   F1: help   ESC: close",
  };
  for (int row = 11; row <= 23; ++row) {
    if (row == 12) continue;
    EXPECT_EQ(w.Line(row), Padded(expected[row - 11], Worksheet::kWidth)) << "row " << row;
  }
  // The rule names what the average is: the worksheet's, on the subtotal.
  std::string rule(Worksheet::kWidth, '\xC4');
  rule.replace(39, 33, "average before adjustment and tax");
  EXPECT_EQ(w.Line(12), rule);
  EXPECT_EQ(w.Text(10, 4, 75), std::string(75, '\xDF'));  // the window's top edge

  // The chosen line (the worksheet's own rate) stands out; allowed rates in
  // the value colour, the others in the text colour.
  EXPECT_EQ(w.LineAttributes(13), std::string(Worksheet::kWidth, kColourChosen));
  EXPECT_EQ(w.LineAttributes(15), std::string(Worksheet::kWidth, kColourValue));
  EXPECT_EQ(w.LineAttributes(17), std::string(Worksheet::kWidth, kColourText));
}

TEST(ComparisonWindow, MarksTheMinimumBillAndTellsWhenOneRateIsAllowed) {
  // 10000 kW at 3000000 kWh: HLF bills the energy of a 75 % load factor.
  Worksheet hlf("{Enter}10000{Enter}{Enter}3000000{Enter}5{Enter}7{Enter}{F7}");
  EXPECT_EQ(hlf.Line(13), Padded("  Small   standard  not for 10,000 kW", Worksheet::kWidth));
  EXPECT_EQ(hlf.Line(19), Padded("  HLF     load factor     $398,344.62    12.6 \x9B/kWh  MIN",
                                 Worksheet::kWidth));
  EXPECT_EQ(hlf.Line(21),
            Padded("Large/HLF both methods: HLF from 4,915,728 kWh (491.6 h)", Worksheet::kWidth));

  // 500 kW and no energy: Medium pays its minimum bill, where the worksheet
  // shows no average cost.
  Worksheet minimum("{Enter}500{Enter}{Enter}0{Enter}{F7}");
  EXPECT_EQ(minimum.Line(15),
            Padded("  Medium  standard          $2,011.87                MIN  selected",
                   Worksheet::kWidth));

  Worksheet one("{Enter}5{Enter}{F7}");
  EXPECT_EQ(one.Line(21), Padded("Break-even: none, one rate only for 5 kW.", Worksheet::kWidth));
}

// With 7 RKVA the shortcut's second break-even lies a kWh above the
// standard's, so the pair is told per method; what does not fit the two
// lines is counted, not dropped.
TEST(ComparisonWindow, BreakEvensBeyondItsTwoLinesAreCounted) {
  Worksheet w(std::string(kSmallCustomer) + "7{Enter}{F7}");
  EXPECT_EQ(w.program.inputs.excessReactiveRkva, 7);
  EXPECT_EQ(w.Line(21),
            Padded("Small/Medium standard: Small from 470 kWh (15.7 h),", Worksheet::kWidth));
  EXPECT_EQ(w.Line(22), Padded("  Medium from 1,777 kWh (59.2 h), +2 more", Worksheet::kWidth));
}

// The saving line when the worksheet's own bill is no dearer than the
// cheapest line: an equal total under the other method, or the minimum bill
// that a method DEFAULT.DAT names but the worksheet does not know bills.
TEST(ComparisonWindow, TellsWhenTheRateSelectedIsNoDearer) {
  Worksheet same(std::string(kSmallCustomer) + "{F7}{Down}{Down}{Down}{Enter}{F7}");
  EXPECT_EQ(same.Line(20), Padded("* Cheapest: Medium standard, the same as the rate selected",
                                  Worksheet::kWidth));
  std::string unknownMethod(kMonochromeDefaults);
  unknownMethod.replace(unknownMethod.find("2=Shortcut\",1"), 13, "2=Shortcut\",3");
  unknownMethod.replace(unknownMethod.find("B/W       \",2"), 13, "B/W       \",1");
  Worksheet lower(std::string(kSmallCustomer) + "{F7}", false, unknownMethod);
  EXPECT_EQ(lower.program.settings.calcMethod, 3);
  // The worksheet bills the minimum bill, $197.99: Medium's $706.25 is $508.26 more.
  const Worksheet sheet(kSmallCustomer, false, unknownMethod);
  bool minimumBill = false;
  for (int row = 10; row <= 25; ++row) {
    const std::string text = sheet.Row(row);
    if (text.find("Total Bill") != std::string::npos) {
      minimumBill = text.find("$197.99") != std::string::npos;
    }
  }
  EXPECT_TRUE(minimumBill);
  EXPECT_EQ(lower.Line(20),
            Padded("* Cheapest: Medium standard, $508.26 more than the rate selected",
                   Worksheet::kWidth));
}

// Which line is chosen: the row whose text carries the chosen colours.
int ChosenRow(const Worksheet& w) {
  for (int row = 13; row <= 19; ++row) {
    if (w.LineAttributes(row) == std::string(Worksheet::kWidth, kColourChosen)) return row;
  }
  return 0;
}

TEST(ComparisonWindow, UpAndDownStepOverTheRatesTheDemandDoesNotAllow) {
  const struct {
    const char* keys;
    int row;
  } cases[] = {
      {"{Down}", 14},
      {"{Down}{Down}{Down}", 16},
      {"{Down}{Down}{Down}{Down}", 13},  // round to the first line
      {"{Up}", 16},
      {"{PgDn}{Down}{PgUp}", 13},  // the map page has no choice to move
  };
  for (const auto& c : cases) {
    Worksheet w(std::string(kSmallCustomer) + "{F7}" + c.keys);
    EXPECT_EQ(ChosenRow(w), c.row) << c.keys;
  }
}

// The worksheet after the same inputs with the rate and method chosen by
// hand: every choice ends in the recalculation that redraws the bill.
struct ChosenByHand : Worksheet {
  ChosenByHand(std::string_view keys, std::int16_t rate, std::int16_t method) : Worksheet(keys) {
    program.inputs.selectedRate = rate;
    program.settings.calcMethod = method;
    RecalculateBill(program);
  }
};

TEST(ComparisonWindow, EnterMakesTheChosenLineTheWorksheetsOwn) {
  const std::string large = "{Enter}10000{Enter}{Enter}3000000{Enter}5{Enter}7{Enter}";
  const struct {
    std::string inputs;
    const char* choice;
    std::int16_t rate;
    std::int16_t method;
  } cases[] = {
      {std::string(kSmallCustomer), "{Down}{Down}{Enter}", RATE_MEDIUM, METHOD_STANDARD},
      {std::string(kSmallCustomer), "{Down}{Down}{Down}{Enter}", RATE_MEDIUM, METHOD_SHORTCUT},
      {std::string(kSmallCustomer), "{Down}{Enter}", RATE_SMALL, METHOD_SHORTCUT},
      {large, "{Down}{Enter}", RATE_LARGE, METHOD_SHORTCUT},
      {large, "{Up}{Enter}", RATE_HLF, METHOD_STANDARD},  // HLF keeps the method
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inputs + c.choice);
    Worksheet taken(c.inputs + "{F7}" + c.choice);
    EXPECT_EQ(taken.program.inputs.selectedRate, c.rate);
    EXPECT_EQ(taken.program.settings.calcMethod, c.method);
    ChosenByHand byHand(c.inputs, c.rate, c.method);
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(taken.Row(row), byHand.Row(row)) << "row " << row;
      EXPECT_EQ(taken.Attributes(row), byHand.Attributes(row)) << "row " << row;
    }
    EXPECT_EQ(taken.program.state.currentField, byHand.program.state.currentField);
  }
}

TEST(ComparisonWindow, EscapeAndF10CloseWithoutChangingAnything) {
  const Worksheet before(kSmallCustomer);
  for (const char* keys :
       {"{F7}{Esc}", "{F7}{Down}{Down}{F10}", "{F7}{PgDn}{Esc}", "{F7}{Tab}{Enter}{Esc}"}) {
    SCOPED_TRACE(keys);
    Worksheet w(std::string(kSmallCustomer) + keys);
    EXPECT_EQ(w.program.inputs.selectedRate, RATE_SMALL);
    EXPECT_EQ(w.program.settings.calcMethod, METHOD_STANDARD);
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(w.Row(row), before.Row(row)) << "row " << row;
      EXPECT_EQ(w.Attributes(row), before.Attributes(row)) << "row " << row;
    }
  }
}

// Nothing of the bill shows through the window, on either page: the rate
// adjustment's ")" at column 79 and the total's last digit beside the shadow.
TEST(ComparisonWindow, TheWindowBlanksAllItSpans) {
  const std::string bill = "{Enter}250{Enter}{Enter}50000{Enter}";
  Worksheet before(bill);
  ASSERT_EQ(before.Text(21, 79, 1), ")");
  ASSERT_EQ(before.Text(24, 71, 8), "5,168.30");
  for (const char* page : {"{F7}", "{F7}{PgDn}"}) {
    SCOPED_TRACE(page);
    Worksheet w(bill + page);
    for (int row = 10; row <= 24; ++row) {
      EXPECT_EQ(w.Text(row, 79, 1), " ") << row;
    }
    EXPECT_EQ(w.Text(24, 3, 77), std::string(77, ' '));
  }
}

TEST(ComparisonWindow, MapPageShowsTheCheapestRateOverDemandAndHoursUse) {
  Worksheet w("{Enter}250{Enter}{Enter}90000{Enter}{F7}{PgDn}");
  const char* const expected[] = {
      "CHEAPEST RATE BY DEMAND AND HOURS USE                  250 kW, 90,000 kWh",
      "",
      // A rate's two methods less than 0.1 % apart are a tie, drawn with the
      // standard letter, and the legend says so.
      "744h SSSSSSSSSSSMMMMMMMMMMMMMMMMLLLLLLLLLLLLLLLLLLHHHHH S Small standard",
      "651h SSSSSSSSSSSMMMMMMMMMMMMMMMMLLLLLLLLLLLLLLLLLLHHHHH s Small shortcut",
      "558h SSSSSSSSSSSMMMMMMMMMMMMMMMMLLLLLLLLLLLLLLLLLLHHHHH M Medium standard",
      "465h SSSSSSSSSSSMMMMMMMMMMMMMMMMLLLLLLLLLLLLLLLLLLLLLLL m Medium shortcut",
      "372h>SSSSSSSSSSSMMMMMMMMMMMMMMMMLLLLLLLLLLLLLLLLLLLLLLL L Large standard",
      "279h SSSSSSSSSSSMMMMMMMMMMMMMMMMLLLLLLLLLLLLLLLLLLLLLLL l Large shortcut",
      "186h SSSSSSSSSSSMMMMMMMMMMMMMMMMLLLLLLLLLLLLLLLLLLLLLLL H HLF load factor",
      " 93h SSSSSSSSSSSMMMMMMMMMMMMMMMMLLLLLLLLLLLLLLLLLLLLLLL Methods within",
      "  0h SSSSSSSSSSSMMMMMMMMMMMMMMMMLLLLLLLLLLLLLLLLLLLLLLL 0.1 %: capital",
      "kW   5   10     30     100      500 1k     3k     10k   > you: 250 kW",
      "PGUP: list   F1: help   ESC: close",
  };
  for (int row = 11; row <= 23; ++row) {
    if (row == 12) continue;
    EXPECT_EQ(w.Line(row), Padded(expected[row - 11], Worksheet::kWidth)) << "row " << row;
  }
  // The customer's cell (250 kW, 360 hours use) in the chosen colours.
  const std::string cells = w.Attributes(17).substr(9, 50);
  std::string chosen(50, kColourValue);
  chosen[23] = kColourChosen;  // the column nearest 250 kW
  EXPECT_EQ(cells, chosen);
  EXPECT_EQ(w.program.inputs.billingDemandKw, 250);

  Worksheet back("{Enter}250{Enter}{Enter}90000{Enter}{F7}{Tab}{Tab}");
  EXPECT_EQ(back.Line(11).substr(0, 15), "RATE COMPARISON");
}

TEST(ComparisonWindow, MonochromeTakesTheMonochromeRoles) {
  Worksheet w(std::string(kSmallCustomer) + "{F7}", true);
  EXPECT_EQ(w.program.settings.monitorType, MONITOR_MONOCHROME);
  EXPECT_EQ(w.LineAttributes(13),
            std::string(Worksheet::kWidth, '\x70'));  // chosen: black on white
  EXPECT_EQ(w.LineAttributes(15),
            std::string(Worksheet::kWidth, '\x07'));  // values: white on black
  EXPECT_EQ(w.LineAttributes(17), std::string(Worksheet::kWidth, '\x0F'));  // texts: bright white
  EXPECT_EQ(w.Line(15),
            Padded("* Medium  standard            $706.25    12.0 \x9B/kWh", Worksheet::kWidth));
}

TEST(ComparisonWindow, F1ShowsItsHelpAndReturnsToTheWindow) {
  Worksheet help(std::string(kSmallCustomer) + "{F7}{Down}{F1}");
  EXPECT_EQ(help.Text(13, 12, 21), "RATE COMPARISON (F7):");
  EXPECT_EQ(help.Text(20, 12, 11), "PAGE 1 of 2");
  Worksheet keys(std::string(kSmallCustomer) + "{F7}{Down}{F1}{Space}");
  EXPECT_EQ(keys.Text(13, 12, 20), "MORE WORKSHEET KEYS:");
  EXPECT_EQ(keys.Text(14, 12, 55), "F7       Rate comparison, break-even energies, rate map");
  EXPECT_EQ(keys.Text(15, 12, 53), "F9       Chart of every rate's cost against hours use");
  EXPECT_EQ(keys.Text(17, 12, 52), "Ctrl+F4  Average-cost table into the file kw<demand>");
  Worksheet back(std::string(kSmallCustomer) + "{F7}{Down}{F1}{Esc}");
  EXPECT_EQ(back.Line(11).substr(0, 15), "RATE COMPARISON");
  EXPECT_EQ(ChosenRow(back), 14);
}

}  // namespace
}  // namespace torve
