/*
 * Answers what-if questions about one bill by pricing changed copies of its inputs again: the cost
 * of one more kWh or kW, where the pricing next changes, what a lower demand saves and what
 * removing excess reactive demand saves. The public functions that take inputs normalise them
 * first and measure against that base. Prices come from PayableCents and places in the rate from
 * PricingPieceOf, both taken at whole units along the energy or demand axis. SummariseWhatIf runs
 * the main questions together.
 */
#include "analysis/what_if.h"

#include "engine/bill_engine.h"
#include "engine/rate_method.h"
#include "state/constants.h"

namespace torve {

namespace {

std::int32_t AxisValue(const BillInputs& inputs, ChangeAxis axis) {
  return axis == ChangeAxis::kEnergy ? inputs.energyKwh : inputs.billingDemandKw;
}

std::int32_t AxisLimit(const InputLimits& limits, ChangeAxis axis) {
  return axis == ChangeAxis::kEnergy ? limits.mostEnergyKwh : limits.mostDemandKw;
}

BillInputs AtAxis(const BillInputs& inputs, ChangeAxis axis, std::int32_t value) {
  return axis == ChangeAxis::kEnergy ? WithEnergy(inputs, value) : WithDemand(inputs, value);
}

// The bill one unit up the axis less the bill at value; none past the limit.
std::optional<std::int64_t> NextUnitCents(const RateData& rates, const BillInputs& inputs,
                                          const ProgramSettings& settings, ChangeAxis axis,
                                          std::int32_t value, std::int32_t limit) {
  // Also keeps value + 1 within the limit, and so within the 32-bit range.
  if (value >= limit) return std::nullopt;
  return PayableCents(rates, AtAxis(inputs, axis, value + 1), settings) -
         PayableCents(rates, AtAxis(inputs, axis, value), settings);
}

}  // namespace

std::optional<std::int64_t> NextKwhCents(const RateData& rates, const BillInputs& inputs,
                                         const ProgramSettings& settings,
                                         const InputLimits& limits) {
  const BillInputs base = NormalisedInputs(inputs);
  return NextUnitCents(rates, base, settings, ChangeAxis::kEnergy, base.energyKwh,
                       limits.mostEnergyKwh);
}

std::optional<std::int64_t> NextKwCents(const RateData& rates, const BillInputs& inputs,
                                        const ProgramSettings& settings,
                                        const InputLimits& limits) {
  const BillInputs base = NormalisedInputs(inputs);
  return NextUnitCents(rates, base, settings, ChangeAxis::kDemand, base.billingDemandKw,
                       limits.mostDemandKw);
}

// Finds the first value up the axis with another pricing piece, first by growing strides and then
// by halving the gap. This rests on a piece being one unbroken stretch: values between two probes
// in the same piece are not looked at.
ChangePoint NextChangePoint(const RateData& rates, const BillInputs& inputs,
                            const ProgramSettings& settings, const InputLimits& limits,
                            ChangeAxis axis) {
  const BillInputs base = NormalisedInputs(inputs);
  const std::int32_t limit = AxisLimit(limits, axis);
  const auto pieceAt = [&](std::int32_t value) {
    return PricingPieceOf(rates, AtAxis(base, axis, value), settings);
  };
  ChangePoint point;
  point.axis = axis;
  point.before = PricingPieceOf(rates, base, settings);
  std::int32_t same = AxisValue(base, axis);  // the last value known to be in the piece
  std::int32_t differs = 0;
  // Strides double from the last matching value: from 100 the probes are 101, 103, 107 and 115.
  // The stride is 64 bits wide so that the sum cannot overflow before it is cut to the limit. A
  // match at the limit itself ends the loop with nothing found.
  for (std::int64_t stride = 1; same < limit; stride *= 2) {
    const std::int64_t probe = std::min<std::int64_t>(same + stride, limit);
    if (!(pieceAt(static_cast<std::int32_t>(probe)) == point.before)) {
      differs = static_cast<std::int32_t>(probe);
      point.found = true;
      break;
    }
    same = static_cast<std::int32_t>(probe);
  }
  // Nothing changes up to the limit: before is filled in, the later fields keep their defaults.
  if (!point.found) return point;
  // Keeps same inside the piece and differs outside it until they are neighbours. If the piece
  // changes at 110, the gap from 107 to 115 is tried at 111, 109 and 110, which leaves differs at
  // 110.
  while (differs - same > 1) {
    const std::int32_t middle = same + (differs - same) / 2;
    if (pieceAt(middle) == point.before) {
      same = middle;
    } else {
      differs = middle;
    }
  }
  point.at = differs;
  point.after = pieceAt(differs);
  // Can be dereferenced because differs is at most the limit, so differs - 1 lies below it. The
  // price after has no such assurance and stays empty when the change is at the limit.
  point.priceBeforeCents = *NextUnitCents(rates, base, settings, axis, differs - 1, limit);
  point.priceAfterCents = NextUnitCents(rates, base, settings, axis, differs, limit);
  return point;
}

// Lists the bill from its own demand downwards in steps of stepKw, which must be above 0 for the
// loop to come down. The energy asked for stays that of the base.
std::vector<ShavingRow> PeakShaving(const RateData& rates, const BillInputs& inputs,
                                    const ProgramSettings& settings, std::int32_t stepKw) {
  const BillInputs base = NormalisedInputs(inputs);
  const std::int64_t ownCents = PayableCents(rates, base, settings);
  std::vector<ShavingRow> rows;
  std::int32_t demand = base.billingDemandKw;
  for (;;) {
    const BillInputs shaved = WithDemand(base, demand);
    ShavingRow row;
    row.demandKw = shaved.billingDemandKw;
    row.rate = shaved.selectedRate;
    row.cents = PayableCents(rates, shaved, settings);
    row.savingCents = ownCents - row.cents;
    Cheapest cheapest;
    for (const RateMethod choice : AllowedRateMethods(shaved.billingDemandKw)) {
      BillInputs priced = shaved;
      priced.selectedRate = choice.rate;
      // Each choice is priced on copies, so neither the row's inputs nor the caller's settings
      // carry over to the next choice. HLF keeps the method of the settings.
      ProgramSettings pricedSettings = settings;
      if (choice.rate != RATE_HLF) pricedSettings.calcMethod = choice.method;
      cheapest.Offer(choice, PayableCents(rates, priced, pricedSettings));
    }
    row.cheapest = cheapest.Choice();
    row.cheapestCents = cheapest.Cents();
    // Marks a row whose cheapest choice differs from that of the row above, at the next higher
    // demand; the first row has none above it and is never marked.
    row.cheapestChanges = !rows.empty() && !(rows.back().cheapest == row.cheapest);
    rows.push_back(row);
    if (demand <= LEAST_BILLING_DEMAND_KW) break;
    // The last step is cut short to end exactly on the least demand: from 50 in steps of 20, with
    // a least demand of 5, the rows would be 50, 30, 10 and 5. That row is still added before the
    // test above ends the loop.
    demand = demand - stepKw > LEAST_BILLING_DEMAND_KW ? demand - stepKw : LEAST_BILLING_DEMAND_KW;
  }
  return rows;
}

std::int32_t ShavedDemandKw(std::int32_t billingDemandKw, std::int32_t percent) {
  // Rounds the shaved part to the nearest kW, halves up: 10 % of 125 kW is (1250 + 50) / 100 = 13,
  // which leaves 112. The product is taken in 64 bits so that a large demand does not overflow.
  const std::int64_t shaved = (static_cast<std::int64_t>(billingDemandKw) * percent + 50) / 100;
  const std::int64_t left = billingDemandKw - shaved;
  return left < LEAST_BILLING_DEMAND_KW ? LEAST_BILLING_DEMAND_KW : static_cast<std::int32_t>(left);
}

// Prices the bill with and without its excess reactive demand; the difference is the saving. Cost
// and payback stay empty unless a price per kvar is given.
ReactiveCorrection CorrectReactive(const RateData& rates, const BillInputs& inputs,
                                   const ProgramSettings& settings,
                                   std::optional<double> dollarsPerKvar) {
  const BillInputs base = NormalisedInputs(inputs);
  ReactiveCorrection correction;
  correction.excessReactiveRkva = base.excessReactiveRkva;
  correction.correctedCents = PayableCents(rates, WithExcessReactive(base, 0), settings);
  correction.savingCents = PayableCents(rates, base, settings) - correction.correctedCents;
  if (dollarsPerKvar) {
    correction.costDollars = *dollarsPerKvar * static_cast<double>(base.excessReactiveRkva);
    // Without a saving the cost is never earned back, and a saving of 0 would be a division by
    // zero. A cost of 5000 dollars against a saving of 25000 cents gives 5000 / 250 = 20 months.
    if (correction.savingCents > 0) {
      correction.paybackMonths =
          *correction.costDollars / (static_cast<double>(correction.savingCents) / 100);
    }
  }
  return correction;
}

WhatIfSummary SummariseWhatIf(const RateData& rates, const BillInputs& inputs,
                              const ProgramSettings& settings, const InputLimits& limits) {
  const BillInputs base = NormalisedInputs(inputs);
  WhatIfSummary summary;
  summary.billCents = PayableCents(rates, base, settings);
  summary.nextKwhCents = NextKwhCents(rates, base, settings, limits);
  summary.nextKwCents = NextKwCents(rates, base, settings, limits);
  // The two searches are independent: each moves its own axis from the same base and leaves the
  // other quantity as asked for there.
  summary.energyChange = NextChangePoint(rates, base, settings, limits, ChangeAxis::kEnergy);
  summary.demandChange = NextChangePoint(rates, base, settings, limits, ChangeAxis::kDemand);
  summary.shavedDemandKw = ShavedDemandKw(base.billingDemandKw, WHAT_IF_SHAVING_PERCENT);
  summary.shavedCents = PayableCents(rates, WithDemand(base, summary.shavedDemandKw), settings);
  summary.shavingSavingCents = summary.billCents - summary.shavedCents;
  return summary;
}

}  // namespace torve
