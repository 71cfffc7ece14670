/*
 * Picks one price cell from the hours use and the customer's size, then bills fixed amount, demand
 * and energy from that cell alone. The block has to be found first, because it decides whether
 * energy or demand sets the step.
 */
#include "engine/shortcut_method.h"

#include <array>
#include <cmath>

#include "engine/bill_arithmetic.h"
#include "state/constants.h"

namespace torve {

namespace {

// Upper bounds (exclusive) of the size classes 1 to 3; class 4 takes the rest.
using ClassBounds = std::array<std::int32_t, 3>;
// Being exclusive, the first bound puts 25 kWh in class 1 and 26 kWh in class 2.
constexpr ClassBounds kSmallEnergyBounds{26, 3001, 10001};
constexpr ClassBounds kLargerEnergyBounds{3001, 10001, 200001};
constexpr ClassBounds kDemandBounds{16, 51, 1001};

// These tops are inclusive, unlike the size bounds: an hours use of exactly 200 is still block 1.
constexpr std::array<float, 3> kHoursUseBlockTops{200, 400, 600};

std::int16_t SizeClass(std::int32_t measure, const ClassBounds& bounds) {
  std::int16_t step = 1;
  for (const std::int32_t bound : bounds) {
    if (measure < bound) return step;
    ++step;
  }
  return step;
}

}  // namespace

std::int16_t ShortcutBlock(float hoursUse) {
  std::int16_t block = 1;
  for (const float top : kHoursUseBlockTops) {
    if (hoursUse <= top) return block;
    ++block;
  }
  return block;
}

std::int16_t ShortcutStep(std::int16_t rate, std::int16_t block, std::int32_t energyKwh,
                          std::int32_t billingDemandKw) {
  // For example, 30000 kWh at 100 kW is an hours use of 300, so block 2, and the demand of 100
  // then gives step 3.
  if (block != 1) return SizeClass(billingDemandKw, kDemandBounds);
  return SizeClass(energyKwh, rate == RATE_SMALL ? kSmallEnergyBounds : kLargerEnergyBounds);
}

void ComputeShortcutBill(const RateData& rates, const BillInputs& inputs, BillResult& bill) {
  const std::int16_t r = inputs.selectedRate;

  bill.shortcutBlock = ShortcutBlock(bill.hoursUse);
  bill.shortcutStep = ShortcutStep(r, bill.shortcutBlock, inputs.energyKwh, inputs.billingDemandKw);
  const std::int16_t block = bill.shortcutBlock;
  const std::int16_t step = bill.shortcutStep;

  bill.correctionFactor = rates.Cell(r, block, step, COMPONENT_FIXED);
  bill.shortcutDemandCharge =
      static_cast<double>(static_cast<long double>(inputs.billingDemandKw) *
                          rates.Cell(r, block, step, COMPONENT_DEMAND_PRICE));
  bill.shortcutEnergyCharge =
      static_cast<double>(static_cast<long double>(inputs.energyKwh) *
                          rates.Cell(r, block, step, COMPONENT_ENERGY_PRICE));
  // The parts stay unrounded until they are added, so the cent rounding happens once. Fuel joins
  // afterwards because it was already rounded on its own.
  const long double parts = static_cast<long double>(bill.correctionFactor) +
                            bill.shortcutDemandCharge + bill.shortcutEnergyCharge +
                            bill.excessReactiveCharge;
  const long double subtotal = DollarsOfCentsHalfUp(parts * 100) + bill.fuelCost;

  FinishBill(bill, static_cast<double>(subtotal), rates.rateAdjPercent, inputs.taxPercent,
             inputs.energyKwh);
  // Decided after FinishBill has worked on the bill, with the minimum-bill figures already in
  // place from ComputeCommonCharges.
  bill.minimumBill = MinimumBillApplies(bill);
}

}  // namespace torve
