/*
 * Runs the chart window on a worksheet filled by scripted keys and checks what the user would see.
 * ChartedWorksheet fills the worksheet first, then Chart opens the window and copies the screen at
 * each wait for a key, so waits[0] is the average-cost chart and waits[1], after a Tab, the total
 * bill. Some tests compare those copies with whole expected screens, one compares the break-even
 * marks with the results of the search, and the rest check that closing the chart gives the
 * worksheet back.
 */
#include "chart/chart_window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/start_program.h"
#include "chart/chart_of_inputs.h"
#include "chart/text_chart.h"
#include "compare/break_even.h"
#include "engine/bill_engine.h"
#include "engine/rate_eligibility.h"
#include "state/constants.h"
#include "tests/app/sample_worksheet.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::FullRow;
using testing::SeenRow;
using testing::TestProgram;

// The sample family on the worksheet with the keys spent; the chart is then
// opened on its own.
struct ChartedWorksheet : app_testing::SampleWorksheet {
  // The base class spends the keys before this body runs, so the monitor type is set after the
  // worksheet has been filled in and before the chart is drawn.
  ChartedWorksheet(std::string_view keys, std::int16_t monitorType) : SampleWorksheet(keys) {
    program.settings.monitorType = monitorType;
  }
  // Opens the chart with these keys and keeps the screen as it was at each
  // wait for a key; true when the chart closed.
  bool Chart(std::string_view keys) {
    Keys(keys);
    // The hook runs at the wait, before the next key takes effect, so each shot shows the screen
    // that key was pressed on. The cells are copied because the same video memory is drawn over by
    // the next chart.
    keyboard.OnWait([this](int) {
      VideoMemory shot;
      for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
          const Cell cell = video.At(row, column);
          shot.Put(VideoMemory::Offset(row, column), cell.character, cell.attribute);
        }
      }
      waits.push_back(shot);
    });
    // The result is false when the keys run out while the chart still waits for one. With "{Tab}"
    // that is at the second wait, with "" at the first.
    return Run([&] { ShowChartWindow(program); });
  }
  std::vector<VideoMemory> waits;
};

// 30 kW and 5,000 kWh, which is 5000 / 30 = 166.7 hours use: the "at 167 h" of the legend.
constexpr std::string_view kThirtyKw = "{Enter}30{Enter}{Enter}5000{Enter}5{Enter}6{Enter}";

// At 30 kW Small and Medium are both allowed.
struct ThirtyKw : ChartedWorksheet {
  explicit ThirtyKw(std::int16_t monitorType) : ChartedWorksheet(kThirtyKw, monitorType) {}
};

[[maybe_unused]]  // A row's attributes as letters: "." text, "y" yellow (title, Medium), "g"
// light cyan (Small), "m" the customer, "W" bright white, "?" any other.
std::string
AttributeLetters(const VideoMemory& screen, int row) {
  std::string letters;
  for (const char attribute : screen.RowAttributes(row)) {
    switch (static_cast<unsigned char>(attribute)) {
      // Plain text has attribute 0x17 on the colour screen and 0x07 on the monochrome one. Both
      // read as a dot, and the two bright whites below both as W, so the expected rows of either
      // screen use the same letters.
      case 0x17:
      case 0x07:
        letters += '.';
        break;
      case 0x1E:
        letters += 'y';
        break;
      // The curve and the legend block of Small read as c in the expected rows.
      case 0x1B:
        letters += 'c';
        break;
      case 0x1D:
        letters += 'm';
        break;
      case 0x1F:
      case 0x0F:
        letters += 'W';
        break;
      default:
        // The total-bill rows expect this letter at some cells where the two curves meet, since
        // the attribute there is neither curve's own.
        letters += '?';
        break;
    }
  }
  return letters;
}

// The text may stop at its last visible character, as FullRow brings it to the form of a seen row.
// The attributes are compared as they stand and need a letter for each column of the screen.
struct ChartRowCase {
  const char* text;
  const char* attributes;
};

// The array reference fixes the size at 16, one entry for each of the rows 10 to 25, so a table
// with too many rows does not compile.
void ExpectChartRows(const VideoMemory& screen, const ChartRowCase (&expected)[16]) {
  for (int row = 10; row <= 25; ++row) {
    EXPECT_EQ(SeenRow(screen, row), FullRow(expected[row - 10].text)) << "row " << row;
    EXPECT_EQ(AttributeLetters(screen, row), expected[row - 10].attributes) << "row " << row;
  }
}

// Medium is cheaper from about 50 hours use on, Small below; the
// customer, on Small at 167 hours, sits on the Small curve.
TEST(ChartWindow, AverageCostAndTotalBillInColour) {
  ThirtyKw t(1);
  // False, because the keys end after the Tab with the chart still open.
  EXPECT_FALSE(t.Chart("{Tab}"));
  ASSERT_EQ(t.waits.size(), 2u);
  // Ticks 100 hours apart stand 8 and 7 cells from each other in turn, so a cell is about 13 hours
  // wide, and the customer at 167 hours stands 13 cells right of the zero tick. The curves are
  // drawn in half blocks, two heights to a cell, with a few + on Small and * on Medium. The ^ in
  // the top row is a break-even above the value axis.
  const ChartRowCase kAverageCost[16] = {
      {" ¢/kWh of the bill paid at 30 kW, standard method   Tab: total bill  Esc: close",
       "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
      {"     16┤ ^ ~▄                                                     ██ Small",
       ".........W.yy.....................................................cc............"},
      {"       │   ▀*                                                     ██ Medium",
       "...........cy.....................................................yy............"},
      {"       │     X▄▄",
       ".............Wcc................................................................"},
      {"     14┤      ▀▄▀▀▀▄+■▄                                           X  break-even",
       "..............yycccccmc...........................................W............."},
      {"       │        ▀▄▄    ▀▀▀▄▄+▄▄                                   >^off: at edge",
       "................yyy....cccccccc...................................WW............"},
      {"       │           ▀*▄▄▄       ▀▀▀▀▀+▀▀▄▄▄▄▄+▄▄                   ~ cut off",
       "...................yyyyy.......cccccccccccccccc................................."},
      {"     12┤                ▀▀▄▄                   ▀▀▀▀▀+▀▀▀▀▀▀▄+▄▄▄▄ ■  customer",
       "........................yyyy...................cccccccccccccccccc.m............."},
      {"       │                    *▀▀▄▄▄▄▄                                 at 167 h",
       "............................yyyyyyyy............................................"},
      {"       │                            *▀▀▀▀▄▄▄*",
       "....................................yyyyyyyyy..................................."},
      {"     10┤                                     ▀▀▀▀▀▀▀*▄▄▄▄▄▄▄",
       ".............................................yyyyyyyyyyyyyyy...................."},
      {"       │                                                    *▀▀▀▀",
       "............................................................yyyyy..............."},
      {"       │",
       "................................................................................"},
      {"      8┤",
       "................................................................................"},
      {"       └┴───────┴──────┴───────┴──────┴───────┴──────┴───────┴───",
       "................................................................................"},
      {"        0      100    200     300    400     500    600     700   hours use",
       "................................................................................"},
  };
  ExpectChartRows(t.waits[0], kAverageCost);
  // The hours axis is the same as before, so both break-evens keep their columns; the first, only
  // a ^ at the edge of the other chart, is an X here. The customer's height agrees as well: about
  // 14 cents times 5,000 kWh is 700 dollars, between the labels 500 and 1000.
  const ChartRowCase kTotalBill[16] = {
      {" Total bill ($) at 30 kW, standard method         Tab: average cost  Esc: close",
       "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
      {"   3000┤                                                          ██ Small",
       "..................................................................cc............"},
      {"       │                                                          ██ Medium",
       "..................................................................yy............"},
      {"   2500┤                                                   ▄+▄▀▀▀",
       "...........................................................cccccc..............."},
      {"       │                                             ▄▄▄▀▀▀       X  break-even",
       ".....................................................cccccc.......W............."},
      {"   2000┤                                       ▄▄▄▀▀+    ▄▄▄*▄▀▀▀ ■  customer",
       "...............................................cccccc....yyyyyyyy.m............."},
      {"       │                                  ▄▄+▀▀   ▄▄*▀▀▀▀            at 167 h",
       "..........................................ccccc...yyyyyyy......................."},
      {"   1500┤                            +▄▄▀▀▀▄▄*▄▀▀▀▀",
       "....................................ccccccyyyyyyyy.............................."},
      {"       │                       ▄▄▄▀▀*▄▀▀▀▀",
       "...............................cccc?yyyyyy......................................"},
      {"   1000┤                  ▄▄*▀▀▄▀▀▀",
       "..........................ccy??yyyy............................................."},
      {"       │             ■▄▀▀▀▀▀",
       ".....................my??yyy...................................................."},
      {"    500┤        ▄▄▀▀*▀",
       "................cy?yyy.........................................................."},
      {"       │   ▄*X▀▀▀",
       "...........yyWyyy..............................................................."},
      {"      0┤▀X▀",
       "........?Wy....................................................................."},
      {"       └┴───────┴──────┴───────┴──────┴───────┴──────┴───────┴───",
       "................................................................................"},
      {"        0      100    200     300    400     500    600     700   hours use",
       "................................................................................"},
  };
  ExpectChartRows(t.waits[1], kTotalBill);
}

TEST(ChartWindow, MarksWithoutColours) {
  // Colour cannot tell the curves apart here, so their cells are whole characters, + for Small and
  // * for Medium, and no half blocks are used. The columns and the other marks are those of the
  // colour chart; only the title, the break-even marks and the customer are bright.
  const ChartRowCase kMonochrome[16] = {
      {" ¢/kWh of the bill paid at 30 kW, standard method   Tab: total bill  Esc: close",
       "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
      {"     16┤ ^ ~*                                                     ++ Small",
       ".........W......................................................................"},
      {"       │   +*                                                     ** Medium",
       "................................................................................"},
      {"       │     X++",
       ".............W.................................................................."},
      {"     14┤      **+++++■+                                           X  break-even",
       ".....................W............................................W............."},
      {"       │        ***    ++++++++                                   >^off: at edge",
       "..................................................................WW............"},
      {"       │           *****       ++++++++++++++++                   ~ cut off",
       "................................................................................"},
      {"     12┤                ****                   ++++++++++++++++++ ■  customer",
       "..................................................................W............."},
      {"       │                    ********                                 at 167 h",
       "................................................................................"},
      {"       │                            *********",
       "................................................................................"},
      {"     10┤                                     ***************",
       "................................................................................"},
      {"       │                                                    *****",
       "................................................................................"},
      {"       │",
       "................................................................................"},
      {"      8┤",
       "................................................................................"},
      {"       └┴───────┴──────┴───────┴──────┴───────┴──────┴───────┴───",
       "................................................................................"},
      {"        0      100    200     300    400     500    600     700   hours use",
       "................................................................................"},
  };
  ThirtyKw monochrome(2);
  // Without keys the chart stops at its first wait, so there is a single shot, the average cost.
  monochrome.Chart("");
  ASSERT_EQ(monochrome.waits.size(), 1u);
  ExpectChartRows(monochrome.waits[0], kMonochrome);

  // The colour palette on a terminal that cannot show colours: the same marks.
  ThirtyKw noColours(1);
  // This must come before Chart, as the marks are chosen when the chart is drawn.
  noColours.keyboard.SetShowsColours(false);
  noColours.Chart("");
  ASSERT_EQ(noColours.waits.size(), 1u);
  // Only characters are compared: the program still has the colour monitor type, so the attributes
  // need not be those of the monochrome screen. The comparison starts below the title row.
  for (int row = 11; row <= 25; ++row) {
    EXPECT_EQ(SeenRow(noColours.waits[0], row), FullRow(kMonochrome[row - 10].text))
        << "row " << row;
  }
}

TEST(ChartWindow, AnyOtherKeyClosesOnTheWorksheetAsBefore) {
  // The last entry goes to the total bill and back before F2, so closing is also tried after the
  // chart has been redrawn twice.
  for (const char* key : {"{Esc}", "{F10}", "{Enter}", "x", "{Tab}{Tab}{F2}"}) {
    ThirtyKw t(1);
    // Taken when the worksheet is complete and the chart has not yet opened. It is a copy, because
    // the chart draws on the live screen.
    VideoMemory before;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell cell = t.video.At(row, column);
        before.Put(VideoMemory::Offset(row, column), cell.character, cell.attribute);
      }
    }
    const bool cursorShown = t.console.cursorVisible();
    EXPECT_TRUE(t.Chart(key)) << key;
    // All rows are compared, not just 10 to 25, so a stray write elsewhere on the worksheet is
    // caught as well.
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(t.Row(row), before.RowText(row)) << key << " row " << row;
      EXPECT_EQ(t.Attributes(row), before.RowAttributes(row)) << key << " row " << row;
    }
    // Whichever key closed the chart, the worksheet finds Esc as the last key. An F10 or a letter
    // pressed on the chart is thus not left behind for the worksheet to act on.
    EXPECT_EQ(t.program.state.lastKey, KEY_ESCAPE) << key;
    EXPECT_EQ(t.console.cursorVisible(), cursorShown) << key;
  }
}

// Each break-even energy of the search marked at its cell, on the lower rate's
// curve, and no other cell marked: Small and Medium at 30 kW under either
// method (two energies, the first above the average-cost chart), Large and
// HLF at 12000 kW.
TEST(ChartWindow, BreakEvensAtTheSolversCells) {
  struct Case {
    std::string_view keys;
    std::int16_t method;
    std::size_t breakEvens;
  };
  // The last case has 3,600,000 / 12,000 = 300 hours use. The counts are those of the search
  // itself, before any point is dropped for lying off a chart.
  const Case kCases[] = {
      {kThirtyKw, METHOD_STANDARD, 2},
      {kThirtyKw, METHOD_SHORTCUT, 2},
      {"{Enter}12000{Enter}{Enter}3600000{Enter}0{Enter}6{Enter}", METHOD_STANDARD, 1},
  };
  for (const Case& c : kCases) {
    ChartedWorksheet t(c.keys, MONITOR_COLOUR);
    // The method is changed after the worksheet is filled and before the chart opens, so the chart
    // and the search below work with the same one.
    t.program.settings.calcMethod = c.method;
    t.Chart("{Tab}");
    ASSERT_EQ(t.waits.size(), 2u);
    const BillInputs inputs = NormalisedInputs(t.program.inputs);
    const AllowedRates allowed = AllowedRatesFor(inputs.billingDemandKw);
    std::vector<BreakEvenEnergy> found;
    // Each pair of allowed rates is searched once, the lower rate first; with a single allowed
    // rate there would be no pair at all.
    for (std::int16_t a = allowed.lowest; a <= allowed.highest; ++a) {
      for (std::int16_t b = a + 1; b <= allowed.highest; ++b) {
        for (const BreakEvenEnergy& e :
             FindBreakEvens(t.program.rates, inputs, t.program.settings, a, b, c.method)) {
          found.push_back(e);
        }
      }
    }
    ASSERT_EQ(found.size(), c.breakEvens) << c.keys;
    int screen = 0;
    // The quantities come in the order in which the window shows them, so screen counts along and
    // picks the matching shot.
    for (const ChartQuantity quantity : {ChartQuantity::kAverageCost, ChartQuantity::kTotalBill}) {
      SCOPED_TRACE(std::string(c.keys) + " method " + std::to_string(c.method) + " chart " +
                   std::to_string(screen));
      // Only the value axis of this model is used. It turns an amount into a height with the same
      // scale as the chart on the screen.
      const ChartModel model = ChartOfInputs(t.program.rates, t.program.inputs, t.program.settings,
                                             t.program.state.rateNames, quantity);
      std::set<std::pair<int, int>> expected;
      for (const BreakEvenEnergy& e : found) {
        BillInputs priced = inputs;
        // The bill is priced on the first rate of the pair, because the mark belongs on that
        // rate's curve. The two bills need not be equal to the cent at a whole number of kWh, so
        // the other rate could give a neighbouring cell.
        priced.selectedRate = e.firstRate;
        priced.energyKwh = e.energyKwh;
        const double value = *ChartValue(
            quantity, ComputeBill(t.program.rates, priced, t.program.settings).payableTotal,
            e.energyKwh);
        const PlotHeight height = PlotHeightOfValue(value, model.valueAxis);
        // A break-even outside the value axis has no cell of its own; the chart shows it with an
        // arrow at the edge, not with an X. On the average-cost chart at 30 kW this drops the
        // first of the two.
        if (height.place != PlotHeight::Place::kOn) continue;
        // A subrow is half a character cell, so two heights can share a screen row. The set also
        // merges break-evens that fall in the same cell, just as the screen shows one X for them.
        expected.insert({ScreenRowOfSubrow(height.subrow),
                         TEXT_PLOT_FIRST_COLUMN + PlotColumnOfHours(e.hoursUse)});
      }
      std::set<std::pair<int, int>> marked;
      for (int row = TEXT_PLOT_FIRST_ROW; row < TEXT_PLOT_FIRST_ROW + TEXT_PLOT_ROWS; ++row) {
        // The scan is limited to the plot, which keeps the X of the legend at the right from being
        // counted as a mark.
        for (int column = TEXT_PLOT_FIRST_COLUMN;
             column < TEXT_PLOT_FIRST_COLUMN + TEXT_PLOT_COLUMNS; ++column) {
          if (t.waits[static_cast<std::size_t>(screen)].At(row, column).character == 'X') {
            marked.insert({row, column});
          }
        }
      }
      // Equal sets mean that no mark is missing and that none stands anywhere else in the plot.
      EXPECT_EQ(marked, expected);
      // Two empty sets would be equal too, so at least one break-even must lie on each chart for
      // the comparison to prove anything.
      EXPECT_FALSE(expected.empty());
      ++screen;
    }
  }
}

// F9 on the worksheet and Esc: the same field is edited next, the inputs kept.
TEST(ChartWindow, OpensOnF9AndGivesTheFieldBack) {
  // F9 is pressed straight after the digits, with no Enter, so the 5000 being typed has to be
  // taken into the inputs when the chart opens.
  app_testing::SampleWorksheet t("{Enter}30{Enter}{Enter}5000{F9}{Esc}");
  EXPECT_EQ(t.program.state.currentField, 4);
  EXPECT_EQ(t.program.inputs.energyKwh, 5000);
  // Row 10 held the title of the chart; its first 20 columns are blank again once the chart has
  // closed.
  EXPECT_EQ(t.Text(10, 1, 20), std::string(20, ' '));
}

}  // namespace
}  // namespace torve
