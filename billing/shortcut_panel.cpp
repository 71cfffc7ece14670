/*
 * Draws the shortcut panel from the bill's lines: the heading, the lines before the subtotal on
 * one row each, then the totals.
 */
#include "billing/shortcut_panel.h"

#include <string_view>

#include "billing/panel_writer.h"

namespace torve {

namespace {

constexpr std::string_view kHeading = "   SHORTCUT METHOD";

}  // namespace

void ShowShortcutBill(Program& program) {
  const BillResult& bill = program.bill;
  const BillLines lines =
      BillLinesOf(BillPanel::kShortcut, program.rates, program.inputs, program.settings, bill);
  PanelWriter panel(program);

  int row = panel.HeadedTop(kHeading, panel.amountAttribute());
  for (const BillLine& line : lines.BeforeSubtotal()) panel.Line(row++, line);
  // The row has moved past the last item by now, so the totals follow directly however many items
  // there were.
  panel.AdjustedTotals(row, lines, PanelSubtotal(BillPanel::kShortcut, bill), bill.totalBill);
  panel.Blank(PANEL_LAST_ROW);
  program.console().Locate(PANEL_LAST_ROW, PANEL_FIRST_COLUMN);
}

}  // namespace torve
