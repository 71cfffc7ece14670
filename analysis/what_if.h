#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/pricing_piece.h"
#include "analysis/varied_bill.h"
#include "engine/rate_method.h"

namespace torve {

// What a customer's bill does when its use changes. Every figure is the
// difference of two whole bills (payable totals in cents as shown), never a
// slope. The inputs are normalised as the worksheet normalises them first.

// The bill at energy + 1 kWh (demand + 1 kW) less the bill; none past the limit.
std::optional<std::int64_t> NextKwhCents(const RateData& rates, const BillInputs& inputs,
                                         const ProgramSettings& settings,
                                         const InputLimits& limits);
std::optional<std::int64_t> NextKwCents(const RateData& rates, const BillInputs& inputs,
                                        const ProgramSettings& settings, const InputLimits& limits);

enum class ChangeAxis { kEnergy, kDemand };

// The first energy (or demand) above the customer's where the bill's pricing
// piece differs from its own, the other inputs as they are: a block or step
// edge, the minimum bill, an eligibility band.
struct ChangePoint {
  ChangeAxis axis = ChangeAxis::kEnergy;
  bool found = false;   // false: none up to the limit
  std::int32_t at = 0;  // kWh or kW
  PricingPiece before;
  PricingPiece after;
  // The price of one more kWh (kW) just below the point and at it: the bill
  // at at less the bill at at - 1, and at at + 1 less at at (none past the limit).
  std::int64_t priceBeforeCents = 0;
  std::optional<std::int64_t> priceAfterCents;
};

// Walks up in doubling strides until the piece differs, then halves back to
// the first that differs: exact where the piece, once left, is not met
// again further up (as block, step, minimum bill and band go in one direction).
ChangePoint NextChangePoint(const RateData& rates, const BillInputs& inputs,
                            const ProgramSettings& settings, const InputLimits& limits,
                            ChangeAxis axis);

// The bill at a lower demand, same energy, and the cheapest choice there.
struct ShavingRow {
  std::int32_t demandKw = 0;
  std::int16_t rate = 0;  // the customer's rate, moved into what the demand allows
  std::int64_t cents = 0;
  std::int64_t savingCents = 0;  // the customer's bill less this one
  RateMethod cheapest;
  std::int64_t cheapestCents = 0;
  bool cheapestChanges = false;  // another cheapest choice than the row above
};

// Demands from the customer's down by stepKw (> 0) to the least billing demand.
std::vector<ShavingRow> PeakShaving(const RateData& rates, const BillInputs& inputs,
                                    const ProgramSettings& settings, std::int32_t stepKw);

// The demand after shaving percent of it (whole kW, halves up; at least the least).
std::int32_t ShavedDemandKw(std::int32_t billingDemandKw, std::int32_t percent);

// The saving of bringing the excess reactive demand to 0, and with a cost per
// kVAR of correction, the months the saving takes to pay for it.
struct ReactiveCorrection {
  float excessReactiveRkva = 0;
  std::int64_t correctedCents = 0;
  std::int64_t savingCents = 0;
  std::optional<double> costDollars;
  std::optional<double> paybackMonths;  // none without a cost or without a saving
};
ReactiveCorrection CorrectReactive(const RateData& rates, const BillInputs& inputs,
                                   const ProgramSettings& settings,
                                   std::optional<double> dollarsPerKvar);

// The figures of the worksheet's what-if window.
struct WhatIfSummary {
  std::int64_t billCents = 0;
  std::optional<std::int64_t> nextKwhCents;
  std::optional<std::int64_t> nextKwCents;
  ChangePoint energyChange;
  ChangePoint demandChange;
  std::int32_t shavedDemandKw = 0;  // 10 % of the demand shaved
  std::int64_t shavedCents = 0;
  std::int64_t shavingSavingCents = 0;
};
inline constexpr std::int32_t WHAT_IF_SHAVING_PERCENT = 10;
WhatIfSummary SummariseWhatIf(const RateData& rates, const BillInputs& inputs,
                              const ProgramSettings& settings, const InputLimits& limits);

}  // namespace torve
