/*
 * Prices inputs in cents and makes changed copies of them for the analyses. The With functions
 * take the inputs by value, so the caller's stay as they were, and set a number together with its
 * text before normalising, so that the two agree.
 */
#include "analysis/varied_bill.h"

#include <string>

#include "compare/bill_curve.h"
#include "engine/bill_engine.h"

namespace torve {

std::int64_t PayableCents(const RateData& rates, const BillInputs& inputs,
                          const ProgramSettings& settings) {
  return ShownCents(ComputeBill(rates, inputs, settings).payableTotal);
}

BillInputs WithEnergy(BillInputs inputs, std::int32_t energyKwh) {
  inputs.energyKwh = energyKwh;
  inputs.energyText = std::to_string(energyKwh);
  return NormalisedInputs(std::move(inputs));
}

BillInputs WithDemand(BillInputs inputs, std::int32_t billingDemandKw) {
  inputs.billingDemandKw = billingDemandKw;
  inputs.billingDemandText = std::to_string(billingDemandKw);
  return NormalisedInputs(std::move(inputs));
}

BillInputs WithExcessReactive(BillInputs inputs, float excessReactiveRkva) {
  inputs.excessReactiveRkva = excessReactiveRkva;
  // Zero is written as a plain 0, because std::to_string would turn the float into 0.000000.
  inputs.excessReactiveText = "0";
  if (excessReactiveRkva != 0) inputs.excessReactiveText = std::to_string(excessReactiveRkva);
  return NormalisedInputs(std::move(inputs));
}

}  // namespace torve
