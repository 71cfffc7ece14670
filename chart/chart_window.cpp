/*
 * Shows the chart as a window that holds control until it is closed. ShowChartWindow brings the
 * bill up to date, saves the cells it will cover, then draws and waits for a key in a loop. The
 * chart's data is built once per opening, so Tab prices the curves again but does not repeat the
 * break-even search. SavedBillArea puts the cells back when the inner block ends, before the
 * cursor is restored.
 */
#include "chart/chart_window.h"

#include <array>
#include <string>
#include <string_view>

#include "billing/recalculate.h"
#include "chart/chart_of_inputs.h"
#include "chart/text_chart.h"
#include "state/bill_result.h"
#include "state/constants.h"
#include "ui/colour_roles.h"

namespace torve {

namespace {

constexpr std::string_view kAverageCostTitle = " \x9B/kWh ";  // and what it is of
constexpr std::string_view kTotalBillTitle = " Total bill ($)";
constexpr std::string_view kAtText = " at ";
constexpr std::string_view kDemandUnit = " kW, ";
constexpr std::string_view kStandardText = "standard";
constexpr std::string_view kShortcutText = "shortcut";
constexpr std::string_view kMethodText = " method";  // where it fits
constexpr std::string_view kToTotalBillKeys = "Tab: total bill  Esc: close ";
constexpr std::string_view kToAverageCostKeys = "Tab: average cost  Esc: close ";

std::string TitleOf(const Program& program, ChartQuantity quantity) {
  const bool average = quantity == ChartQuantity::kAverageCost;
  // The worksheet's own average (row 8) is on the subtotal: the chart's is
  // named for what it is.
  std::string title(average ? kAverageCostTitle : kTotalBillTitle);
  if (average) title += AVERAGE_OF_BILL_PAID_TEXT;
  title += kAtText;
  title += std::to_string(program.inputs.billingDemandKw);
  title += kDemandUnit;
  title += program.settings.calcMethod == METHOD_SHORTCUT ? kShortcutText : kStandardText;
  const std::string_view keys = average ? kToTotalBillKeys : kToAverageCostKeys;
  // The title is cut or padded to exactly this width, so that the keys end at the last column. On
  // 80 columns, 28 characters of keys leave 52.
  const std::size_t room = kScreenColumns - keys.size();
  // The word is added whole or not at all; the cut below is for titles that are too long even
  // without it.
  if (title.size() + kMethodText.size() <= room) title += kMethodText;
  if (title.size() > room) title.resize(room);
  title.resize(room, ' ');
  return title + std::string(keys);
}

void DrawChart(Program& program, const CustomerChart& customer, ChartQuantity quantity) {
  const ChartModel model = customer.Model(quantity);
  const bool colour = DrawsInColour(program) && program.keyboard().ShowsColours();
  const TextChart chart = RenderTextChart(model, TitleOf(program, quantity), colour);
  VideoMemory& video = program.video();
  for (int row = 0; row < TEXT_CHART_ROWS; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell cell = chart[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)];
      // The chart's cells count from 0, the screen's columns from 1 and its rows from the chart's
      // top row.
      video.Put(VideoMemory::Offset(TEXT_CHART_TOP_ROW + row, column), cell.character,
                cell.attribute);
    }
  }
}

// The cells under the chart, put back as they were when it closes.
class SavedBillArea {
 public:
  // Reads the area as one run of consecutive offsets, row after row; the destructor writes back
  // the same run.
  explicit SavedBillArea(VideoMemory& video) : video_(video) {
    for (int i = 0; i < kCells; ++i)
      cells_[static_cast<std::size_t>(i)] = video.AtOffset(kFirst + i);
  }
  ~SavedBillArea() {
    for (int i = 0; i < kCells; ++i) {
      const Cell cell = cells_[static_cast<std::size_t>(i)];
      video_.Put(kFirst + i, cell.character, cell.attribute);
    }
  }
  // A copy would write the old cells back a second time, perhaps over something drawn since.
  SavedBillArea(const SavedBillArea&) = delete;
  SavedBillArea& operator=(const SavedBillArea&) = delete;

 private:
  static constexpr int kFirst = VideoMemory::Offset(TEXT_CHART_TOP_ROW, 1);
  static constexpr int kCells = TEXT_CHART_ROWS * kScreenColumns;
  VideoMemory& video_;
  std::array<Cell, kCells> cells_{};
};

}  // namespace

void ShowChartWindow(Program& program) {
  // The worksheet's inputs as the bill shows them: a demand below the
  // minimum raised, the rate within what the demand allows.
  RecalculateBill(program);
  const bool cursorShown = program.console().cursorVisible();
  program.console().ShowCursor(false);
  {
    // Declared first in this block, so it is destroyed last, and it also restores the cells when
    // an exception unwinds the block.
    const SavedBillArea saved(program.video());
    const CustomerChart customer(program.rates, program.inputs, program.settings,
                                 program.state.rateNames);
    ChartQuantity quantity = ChartQuantity::kAverageCost;
    for (;;) {
      DrawChart(program, customer, quantity);
      const Key key = program.keyboard().WaitKey();
      // An extended key closes the window even if its code equals Tab's.
      if (key.extended || key.code != KEY_TAB) break;
      quantity = quantity == ChartQuantity::kAverageCost ? ChartQuantity::kTotalBill
                                                         : ChartQuantity::kAverageCost;
    }
  }
  program.console().ShowCursor(cursorShown);
  // The key that closed the window is replaced, so it does not act on the worksheet as well.
  program.state.lastKey = KEY_ESCAPE;
  SetColourRole(program, ROLE_MAIN_TEXT);
}

}  // namespace torve
