#include "billing/minimum_bill_panel.h"

#include <string_view>

#include "billing/panel_writer.h"
#include "screen/number_text.h"

namespace torve {

namespace {

constexpr std::string_view kDemandChargeLabel = "2. Demand Charge  ";
constexpr std::string_view kDemandUnit = " KW)";

constexpr int kDemandTextColumn = 21;
constexpr std::size_t kDemandTextWidth = 17;

}  // namespace

std::string MinimumBillDemandText(std::int32_t billingDemandKw, double allowanceKw) {
  const std::string numbers =
      "(" + PlainNumberText(billingDemandKw) + " -" + NumberText(allowanceKw);
  std::string text = numbers + std::string(kDemandUnit);
  if (text.size() > kDemandTextWidth) text = numbers + ")";
  if (text.size() > kDemandTextWidth) text = text.substr(0, kDemandTextWidth - 1) + ")";
  return std::string(kDemandTextWidth - text.size(), ' ') + text;
}

void ShowMinimumBill(Program& program) {
  const BillInputs& inputs = program.inputs;
  const RateData& rates = program.rates;
  const BillResult& bill = program.bill;
  const std::int16_t r = inputs.selectedRate;
  const auto rateIndex = static_cast<std::size_t>(r);
  PanelWriter panel(program);

  panel.Blank(10);
  panel.Blank(11);
  panel.Heading(12, MINIMUM_BILL_HEADING, panel.amountAttribute());
  panel.Blank(13);
  panel.DollarLine(14, BASE_CHARGE_LABEL, rates.Cell(r, 1, 1, 1));

  panel.Text(15, PANEL_FIRST_COLUMN, kDemandChargeLabel);
  panel.Text(15, PANEL_QUANTITY_UNIT_COLUMN, KW_TIMES);
  panel.Text(15, PANEL_PRICE_UNIT_COLUMN, PER_KW_EQUALS);
  panel.Text(
      15, kDemandTextColumn,
      MinimumBillDemandText(inputs.billingDemandKw, rates.minBillDemandAllowanceKw[rateIndex]),
      panel.amountAttribute());
  panel.Number(15, PANEL_PRICE_COLUMN, NumberText(rates.minBillDemandPrice[rateIndex]),
               PRICE_PICTURE);
  panel.Number(15, PANEL_AMOUNT_COLUMN, NumberText(bill.minBillDemandCharge), AMOUNT_PICTURE);

  panel.FuelAndExcessReactive(16, STANDARD_ITEM_LABELS, rates.excessReactivePrice[rateIndex]);
  panel.AdjustedTotals(18, STANDARD_ITEM_LABELS, bill.minBillSubtotal, bill.minBillRateAdjAmount,
                       bill.minBillSalesTax, bill.minBillTotal);
  panel.Blank(24);
  panel.Blank(25);
}

}  // namespace torve
