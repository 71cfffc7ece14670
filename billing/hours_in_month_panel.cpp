/*
 * Draws the hours-in-month bill from figures already in program.bill, computing no charge itself.
 * BillLinesOf turns the bill into lines, and PanelWriter puts them on consecutive rows between the
 * load factor and the totals.
 */
#include "billing/hours_in_month_panel.h"

#include <string>
#include <string_view>

#include "billing/panel_writer.h"
#include "screen/number_text.h"
#include "screen/number_writer.h"

namespace torve {

namespace {

constexpr std::string_view kLoadFactorPicture = "   Load Factor = ###.#%";

}  // namespace

void ShowHoursInMonthBill(Program& program) {
  const BillResult& bill = program.bill;
  const BillLines lines =
      BillLinesOf(BillPanel::kHoursInMonth, program.rates, program.inputs, program.settings, bill);
  PanelWriter panel(program);
  const int amount = panel.amountAttribute();

  panel.Blank(PANEL_FIRST_ROW, amount);
  // The row is written in both cases, so a heading left by an earlier bill is cleared.
  if (MinimumBillOn(program.state)) {
    panel.Heading(PANEL_HEADING_ROW - 1, MINIMUM_BILL_HEADING, amount);
  } else {
    panel.Blank(PANEL_HEADING_ROW - 1, amount);
  }
  std::string loadFactor(kLoadFactorPicture);
  loadFactor.resize(PANEL_ROW_WIDTH, ' ');
  WriteNumberField(program.video(), NumberText(bill.loadFactorPercent), loadFactor, amount, amount,
                   0, PANEL_HEADING_ROW, PANEL_FIRST_COLUMN);
  panel.Blank(PANEL_HEADING_ROW + 1);
  int row = PANEL_ITEMS_ROW;
  for (const BillLine& line : lines.BeforeSubtotal()) {
    // The demand and energy charges are written price first.
    const bool priceFirst =
        line.item == BillItem::kDemandCharge || line.item == BillItem::kEnergyCharge;
    panel.Line(row++, line, priceFirst);
  }
  // The loop leaves row just below the last item, so the totals follow however many items there
  // are.
  panel.AdjustedTotals(row, lines, PanelSubtotal(BillPanel::kHoursInMonth, bill), bill.totalBill);
  panel.Blank(PANEL_LAST_ROW);
}

}  // namespace torve
