/*
 * Draws the minimum bill from program.bill through the shared bill lines and PanelWriter. The
 * demand row alone is laid out here, because it shows a subtraction where other priced rows show a
 * quantity.
 */
#include "billing/minimum_bill_panel.h"

#include <string_view>

#include "billing/panel_writer.h"
#include "screen/number_text.h"

namespace torve {

namespace {

constexpr std::string_view kDemandUnit = " KW)";

constexpr int kDemandTextColumn = 21;
constexpr std::size_t kDemandTextWidth = 17;

// The demand line: the billing demand less the allowance in place of a
// quantity, the price and the charge.
void DemandLine(PanelWriter& panel, int row, const BillLine& line, const std::string& demandText) {
  panel.Text(row, PANEL_FIRST_COLUMN, line.panelLabel);
  panel.Text(row, PANEL_QUANTITY_UNIT_COLUMN, line.panelQuantityUnit);
  panel.Text(row, PANEL_PRICE_UNIT_COLUMN, line.panelPriceUnit);
  // This row goes straight to Text and Number, so it is redrawn each time and leaves no memo. A
  // memo from another panel does no harm, since DrawRow also compares the cells on screen.
  panel.Text(row, kDemandTextColumn, demandText, panel.amountAttribute());
  panel.Number(row, PANEL_PRICE_COLUMN, NumberText(line.price), line.pricePicture);
  panel.Number(row, PANEL_AMOUNT_COLUMN, NumberText(line.amount), AMOUNT_PICTURE);
}

}  // namespace

std::string MinimumBillDemandText(std::int32_t billingDemandKw, double allowanceKw) {
  const std::string numbers =
      "(" + PlainNumberText(billingDemandKw) + " -" + NumberText(allowanceKw);
  std::string text = numbers + std::string(kDemandUnit);
  // With numbers of 14 characters the unit makes 18, one too many, so a bare parenthesis makes 15
  // and two blanks go in front. Numbers of 17 are cut to 16 plus the parenthesis. The text
  // therefore never exceeds the width, and the subtraction below cannot wrap.
  if (text.size() > kDemandTextWidth) text = numbers + ")";
  if (text.size() > kDemandTextWidth) text = text.substr(0, kDemandTextWidth - 1) + ")";
  return std::string(kDemandTextWidth - text.size(), ' ') + text;
}

void ShowMinimumBill(Program& program) {
  const BillInputs& inputs = program.inputs;
  const BillResult& bill = program.bill;
  const BillLines lines =
      BillLinesOf(BillPanel::kMinimumBill, program.rates, inputs, program.settings, bill);
  // selectedRate indexes the table directly, so it must already be a valid rate.
  const double allowanceKw =
      program.rates.minBillDemandAllowanceKw[static_cast<std::size_t>(inputs.selectedRate)];
  PanelWriter panel(program);

  int row = panel.HeadedTop(MINIMUM_BILL_HEADING, panel.amountAttribute());
  for (const BillLine& line : lines.BeforeSubtotal()) {
    if (line.item == BillItem::kDemandCharge) {
      DemandLine(panel, row++, line, MinimumBillDemandText(inputs.billingDemandKw, allowanceKw));
    } else {
      panel.Line(row++, line);
    }
  }
  // The minimum bill has its own total, kept apart from totalBill.
  panel.AdjustedTotals(row, lines, PanelSubtotal(BillPanel::kMinimumBill, bill), bill.minBillTotal);
  panel.Blank(PANEL_LAST_ROW - 1);
  panel.Blank(PANEL_LAST_ROW);
}

}  // namespace torve
