#include "billing/shortcut_panel.h"

#include <array>
#include <string_view>

#include "billing/panel_writer.h"
#include "screen/number_text.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::string_view kHeading = "   SHORTCUT METHOD";

}  // namespace

void ShowShortcutBill(Program& program) {
  const BillInputs& inputs = program.inputs;
  const RateData& rates = program.rates;
  const BillResult& bill = program.bill;
  const std::int16_t r = inputs.selectedRate;
  const auto rateIndex = static_cast<std::size_t>(r);
  const std::int16_t block = bill.shortcutBlock;
  const std::int16_t step = bill.shortcutStep;
  PanelWriter panel(program);

  panel.Blank(10);
  panel.Blank(11);
  panel.Heading(12, kHeading, panel.amountAttribute());
  panel.Blank(13);
  panel.DollarLine(14, CORRECTION_FACTOR_LABEL, bill.correctionFactor);
  panel.Quantity(15, {DEMAND_CHARGE_LABEL, KW_TIMES, PER_KW_EQUALS, inputs.billingDemandKw,
                      rates.Cell(r, block, step, 2), PRICE_PICTURE, bill.shortcutDemandCharge});
  panel.Quantity(16,
                 {ENERGY_CHARGE_LABEL, KWH_TIMES, PER_KWH_EQUALS, inputs.energyKwh,
                  rates.Cell(r, block, step, 3), ENERGY_PRICE_PICTURE, bill.shortcutEnergyCharge});
  panel.FuelAndExcessReactive(17, SHORTCUT_ITEM_LABELS, rates.excessReactivePrice[rateIndex]);
  panel.AdjustedTotals(19, SHORTCUT_ITEM_LABELS, bill.subtotal, bill.rateAdjAmount, bill.salesTax,
                       bill.totalBill);
  panel.Blank(25);
  program.console().Locate(PANEL_LAST_ROW, PANEL_FIRST_COLUMN);
}

}  // namespace torve
