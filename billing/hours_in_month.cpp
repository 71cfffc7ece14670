/*
 * Works out a bill from a demand and an energy charge at the HLF prices, raising the energy to 75%
 * of what the demand could use in the month when the load factor is lower. The compute step leaves
 * its figures in program.bill and the minimum-bill switch in program.state, then hands the
 * subtotal to FinishBill. The show step takes its figures from those two places, so the bill must
 * be computed before it is drawn.
 */
#include "billing/hours_in_month.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "billing/bill_arithmetic.h"
#include "billing/panel_writer.h"
#include "platform/runtime_error.h"
#include "screen/number_text.h"
#include "screen/number_writer.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::string_view kLoadFactorPicture = "   Load Factor = ###.#%";

// The billed energy must fit its 32-bit field; only demands near two million
// kW and more come this far.
std::int32_t WholeKwh(long double kwh) {
  // nearbyint follows the current rounding mode, by default halves to even: 100.5 becomes 100. The
  // range is checked before the cast because converting a value outside the 32-bit range is
  // undefined.
  const long double rounded = std::nearbyint(kwh);
  if (rounded > std::numeric_limits<std::int32_t>::max() ||
      rounded < std::numeric_limits<std::int32_t>::min()) {
    throw RuntimeError(kErrorOverflow);
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

void ComputeHoursInMonthBill(Program& program) {
  const BillInputs& inputs = program.inputs;
  const RateData& rates = program.rates;
  BillResult& bill = program.bill;
  const std::int32_t demand = inputs.billingDemandKw;

  // Rounds half up by counting in cents: 1 kW at 1.125 makes 112.5, plus 0.5 and floored 113, so
  // 1.13.
  bill.hlfDemandCharge = static_cast<double>(
      std::floor(static_cast<long double>(demand) * 100 * rates.hlfDemandPrice + 0.5L) / 100);
  // Formed in 64 bits: demand x hours can pass the 32-bit range for large demands.
  const std::int64_t demandHours = static_cast<std::int64_t>(inputs.hoursInMonth) * demand;
  bill.loadFactorPercent = static_cast<double>(static_cast<long double>(inputs.energyKwh) /
                                               static_cast<long double>(demandHours) * 100);
  // For example, 100 kW over 730 hours could use 73,000 kWh. An energy of 50,000 kWh is about
  // 68.5% of that, so 54,750 kWh are billed; at exactly 75% the energy is billed as entered. Both
  // branches set the switch, so that the state of an earlier bill does not linger.
  if (bill.loadFactorPercent < MIN_LOAD_FACTOR_PERCENT) {
    SetMinimumBillOn(program.state, true);
    bill.billedEnergyKwh =
        WholeKwh(static_cast<long double>(demand) * inputs.hoursInMonth * MIN_LOAD_FACTOR);
  } else {
    SetMinimumBillOn(program.state, false);
    bill.billedEnergyKwh = inputs.energyKwh;
  }
  bill.hlfEnergyCharge = static_cast<double>(
      std::floor(static_cast<long double>(bill.billedEnergyKwh) * 100 * rates.hlfEnergyPrice +
                 0.5L) /
      100);
  // Unlike the other charges formed here, this one is stored without rounding to the cent.
  bill.excessReactiveCharge = static_cast<double>(
      static_cast<long double>(inputs.excessReactiveRkva) * rates.excessReactivePrice[RATE_HLF]);
  // Fuel is charged on the energy entered, even when the energy charge uses the raised figure:
  // 50,000 kWh in the example above, not 54,750.
  bill.fuelCost =
      RoundToCent(static_cast<long double>(inputs.energyKwh) * program.settings.fcrRate);

  long double subtotal = rates.hlfBaseCharge;
  subtotal += bill.hlfDemandCharge;
  subtotal += bill.hlfEnergyCharge;
  subtotal += bill.fuelCost;
  subtotal += bill.excessReactiveCharge;
  FinishBill(program, static_cast<double>(subtotal));
}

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
  // Padding the picture to the full row width lets this one write also clear what stood to the
  // right of the percentage.
  std::string loadFactor(kLoadFactorPicture);
  loadFactor.resize(PANEL_ROW_WIDTH, ' ');
  WriteNumberField(program.video(), NumberText(bill.loadFactorPercent), loadFactor, amount, amount,
                   0, 12, PANEL_FIRST_COLUMN);
  panel.Blank(13);
  panel.DollarLine(14, BASE_CHARGE_LABEL, rates.hlfBaseCharge);
  panel.Quantity(15,
                 {DEMAND_CHARGE_LABEL, KW_TIMES, PER_KW_EQUALS, NumberText(inputs.billingDemandKw),
                  NumberText(rates.hlfDemandPrice), PRICE_PICTURE, bill.hlfDemandCharge, true});
  panel.Quantity(
      16, {ENERGY_CHARGE_LABEL, KWH_TIMES, PER_KWH_EQUALS, NumberText(bill.billedEnergyKwh),
           NumberText(rates.hlfEnergyPrice), ENERGY_PRICE_PICTURE, bill.hlfEnergyCharge, true});
  panel.FuelAndExcessReactive(17, SHORTCUT_ITEM_LABELS, rates.excessReactivePrice[RATE_HLF]);
  panel.AdjustedTotals(19, SHORTCUT_ITEM_LABELS, bill.subtotal, bill.rateAdjAmount, bill.salesTax,
                       bill.totalBill);
  panel.Blank(25);
}

}  // namespace torve
