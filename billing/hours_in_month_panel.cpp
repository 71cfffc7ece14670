#include "billing/hours_in_month_panel.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "billing/panel_writer.h"
#include "screen/number_text.h"
#include "screen/number_writer.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::string_view kLoadFactorPicture = "   Load Factor = ###.#%";

}  // namespace

void ShowHoursInMonthBill(Program& program) {
  const BillInputs& inputs = program.inputs;
  const RateData& rates = program.rates;
  const BillResult& bill = program.bill;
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
  panel.DollarLine(14, BASE_CHARGE_LABEL, rates.hlfBaseCharge);
  panel.Quantity(15, {DEMAND_CHARGE_LABEL, KW_TIMES, PER_KW_EQUALS, inputs.billingDemandKw,
                      rates.hlfDemandPrice, PRICE_PICTURE, bill.hlfDemandCharge, true});
  panel.Quantity(16, {ENERGY_CHARGE_LABEL, KWH_TIMES, PER_KWH_EQUALS, bill.billedEnergyKwh,
                      rates.hlfEnergyPrice, ENERGY_PRICE_PICTURE, bill.hlfEnergyCharge, true});
  panel.FuelAndExcessReactive(17, SHORTCUT_ITEM_LABELS, rates.excessReactivePrice[RATE_HLF]);
  panel.AdjustedTotals(19, SHORTCUT_ITEM_LABELS, bill.subtotal, bill.rateAdjAmount, bill.salesTax,
                       bill.totalBill);
  panel.Blank(25);
}

}  // namespace torve
