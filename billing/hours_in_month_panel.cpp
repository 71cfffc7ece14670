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

  panel.Blank(10, amount);
  if (MinimumBillOn(program.state)) {
    panel.Heading(11, MINIMUM_BILL_HEADING, amount);
  } else {
    panel.Blank(11, amount);
  }
  std::string loadFactor(kLoadFactorPicture);
  loadFactor.resize(PANEL_ROW_WIDTH, ' ');
  WriteNumberField(program.video(), NumberText(bill.loadFactorPercent), loadFactor, amount, amount,
                   0, 12, PANEL_FIRST_COLUMN);
  panel.Blank(13);
  int row = 14;
  for (const BillLine& line : lines.BeforeSubtotal()) {
    // The demand and energy charges are written price first.
    const bool priceFirst =
        line.item == BillItem::kDemandCharge || line.item == BillItem::kEnergyCharge;
    panel.Line(row++, line, priceFirst);
  }
  panel.AdjustedTotals(row, lines, PanelSubtotal(BillPanel::kHoursInMonth, bill), bill.totalBill);
  panel.Blank(25);
}

}  // namespace torve
