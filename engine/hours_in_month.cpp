/*
 * Prices rate 4 by first comparing the energy used with what the demand could draw in the month,
 * then billing either the real energy or a 75 % share of that maximum. Demand, energy and fuel
 * charges are stored in the bill before the subtotal gathers them, and FinishBill takes it from
 * there.
 */
#include "engine/hours_in_month.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/bill_arithmetic.h"
#include "platform/runtime_error.h"
#include "state/constants.h"

namespace torve {

namespace {

// The billed energy must fit its 32-bit field; only demands near two million
// kW and more come this far.
std::int32_t WholeKwh(long double kwh) {
  // In the default rounding mode a half goes to the even neighbour: 10 kW over 735 hours give
  // 5512.5 kWh, billed as 5512.
  const long double rounded = std::nearbyint(kwh);
  // The range is tested before the cast, because converting a value the integer cannot hold is
  // undefined.
  if (rounded > std::numeric_limits<std::int32_t>::max() ||
      rounded < std::numeric_limits<std::int32_t>::min()) {
    throw RuntimeError(kErrorOverflow);
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

void ComputeHoursInMonthBill(const RateData& rates, const BillInputs& inputs, double fcrRate,
                             BillResult& bill) {
  const std::int32_t demand = inputs.billingDemandKw;

  bill.hlfDemandCharge = static_cast<double>(
      DollarsOfCentsHalfUp(static_cast<long double>(demand) * 100 * rates.hlfDemandPrice));
  // Formed in 64 bits: demand x hours can pass the 32-bit range for large demands.
  const std::int64_t demandHours = static_cast<std::int64_t>(inputs.hoursInMonth) * demand;
  bill.loadFactorPercent = static_cast<double>(static_cast<long double>(inputs.energyKwh) /
                                               static_cast<long double>(demandHours) * 100);
  // Exactly 75 % is not a minimum bill. For 10000 kW and 730 hours, 5000000 kWh is about 68.5 %,
  // so 5475000 kWh are billed.
  bill.minimumBill = bill.loadFactorPercent < MIN_LOAD_FACTOR_PERCENT;
  bill.billedEnergyKwh =
      bill.minimumBill
          ? WholeKwh(static_cast<long double>(demand) * inputs.hoursInMonth * MIN_LOAD_FACTOR)
          : inputs.energyKwh;
  bill.hlfEnergyCharge = static_cast<double>(DollarsOfCentsHalfUp(
      static_cast<long double>(bill.billedEnergyKwh) * 100 * rates.hlfEnergyPrice));
  bill.excessReactiveCharge = static_cast<double>(
      static_cast<long double>(inputs.excessReactiveRkva) * rates.excessReactivePrice[RATE_HLF]);
  // Fuel follows the energy really used, even when the energy charge above is raised to the
  // minimum.
  bill.fuelCost = RoundToCent(static_cast<long double>(inputs.energyKwh) * fcrRate);

  long double subtotal = rates.hlfBaseCharge;
  subtotal += bill.hlfDemandCharge;
  subtotal += bill.hlfEnergyCharge;
  subtotal += bill.fuelCost;
  subtotal += bill.excessReactiveCharge;
  FinishBill(bill, static_cast<double>(subtotal), rates.rateAdjPercent, inputs.taxPercent,
             inputs.energyKwh);
}

}  // namespace torve
