/*
 * Splits the energy into four blocks sized by the demand, splits the first block again into steps
 * of fixed size, and prices each portion from its own cell. The portions and their charges stay in
 * the bill, and the subtotal is summed from those rounded charges, so it agrees with the parts.
 */
#include "engine/standard_method.h"

#include <cmath>
#include <cstdint>

#include "engine/bill_arithmetic.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::int32_t kBlockKwhPerKw = 200;

// kWh sizes of the steps 1 to 3 of hours-use block 1; step 4 takes the rest.
struct StepSizes {
  std::int32_t first;
  std::int32_t second;
  std::int32_t third;
};
// These are widths, not limits: the Small steps end at 25, 3000 and 193000 kWh.
constexpr StepSizes kSmallSteps{25, 2975, 190000};
constexpr StepSizes kLargerSteps{3000, 7000, 190000};

// Takes up to size kWh from left into one step.
std::int32_t TakeStep(std::int32_t& left, std::int32_t size) {
  if (left > size) {
    left -= size;
    return size;
  }
  const std::int32_t step = left;
  left = 0;
  return step;
}

// With a price that is not finite, even 0 kWh goes through the multiplication, so the bad price is
// not hidden behind a zero charge.
double EnergyCharge(std::int32_t kwh, double price) {
  // No kWh come to +0 at any finite price, as the rounding below gives it.
  if (kwh == 0 && std::isfinite(price)) return 0;
  return RoundToCent(static_cast<long double>(kwh) * price);
}

}  // namespace

std::int16_t FirstBlockSteps(std::int16_t rate) {
  return rate == RATE_LARGE ? MOST_FIRST_BLOCK_STEPS : MOST_FIRST_BLOCK_STEPS - 1;
}

void ComputeStandardBill(const RateData& rates, const BillInputs& inputs, BillResult& bill) {
  const std::int16_t r = inputs.selectedRate;
  const std::int32_t energy = inputs.energyKwh;

  // Multiplied in 64 bits, since 200 times a demand above 10737418 kW no longer fits in 32.
  bill.blockSizeKwh =
      static_cast<double>(static_cast<std::int64_t>(kBlockKwhPerKw) * inputs.billingDemandKw);
  // The cast happens only when the block size is no larger than the energy, so it fits. At 10 kW,
  // 7000 kWh split into 2000, 2000, 2000 and 1000.
  const std::int32_t first =
      energy < bill.blockSizeKwh ? energy : static_cast<std::int32_t>(bill.blockSizeKwh);
  std::int32_t rest = energy - first;
  // Block 1 has no entry written here; its energy is kept by step in firstBlockStepKwh.
  bill.blockKwh[2] =
      rest >= bill.blockSizeKwh ? static_cast<std::int32_t>(bill.blockSizeKwh) : rest;
  rest -= bill.blockKwh[2];
  bill.blockKwh[3] =
      rest >= bill.blockSizeKwh ? static_cast<std::int32_t>(bill.blockSizeKwh) : rest;
  bill.blockKwh[4] = rest - bill.blockKwh[3];

  const StepSizes& sizes = r == RATE_SMALL ? kSmallSteps : kLargerSteps;
  std::int32_t left = first;
  bill.firstBlockStepKwh[1] = TakeStep(left, sizes.first);
  bill.firstBlockStepKwh[2] = TakeStep(left, sizes.second);
  bill.firstBlockStepKwh[3] = TakeStep(left, sizes.third);
  bill.firstBlockStepKwh[4] = left;
  // Rates without a fourth step are charged the third step's price for the remainder: 5000 kWh
  // left over would make step 3 195000 kWh.
  if (FirstBlockSteps(r) < MOST_FIRST_BLOCK_STEPS) {
    bill.firstBlockStepKwh[3] += bill.firstBlockStepKwh[4];
    bill.firstBlockStepKwh[4] = 0;
  }

  for (int step = 1; step <= 4; ++step) {
    bill.firstBlockStepCharge[step] =
        EnergyCharge(bill.firstBlockStepKwh[step], rates.Cell(r, 1, step, COMPONENT_ENERGY_PRICE));
  }
  // Blocks 2 to 4 have a single energy price each, read from step 1.
  for (int block = 2; block <= 4; ++block) {
    bill.blockCharge[block] =
        EnergyCharge(bill.blockKwh[block], rates.Cell(r, block, 1, COMPONENT_ENERGY_PRICE));
  }

  long double subtotal = 0;
  for (int step = 1; step <= 4; ++step) subtotal += bill.firstBlockStepCharge[step];
  for (int block = 2; block <= 4; ++block) subtotal += bill.blockCharge[block];
  subtotal += rates.BaseCharge(r);
  subtotal += bill.fuelCost;
  subtotal += bill.excessReactiveCharge;

  FinishBill(bill, static_cast<double>(subtotal), rates.rateAdjPercent, inputs.taxPercent, energy);
  bill.minimumBill = MinimumBillApplies(bill);
}

}  // namespace torve
