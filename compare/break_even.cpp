/*
 * Prices two rates under one method as curves over the energy, lets the crossing search find where
 * the cheaper one changes, and turns each crossing into a record with its hours use.
 */
#include "compare/break_even.h"

#include <algorithm>
#include <limits>

#include "compare/bill_curve.h"
#include "compare/comparison_text.h"
#include "compare/crossing_search.h"
#include "engine/bill_engine.h"
#include "state/constants.h"

namespace torve {

std::int32_t MostBreakEvenEnergy(std::int32_t billingDemandKw) {
  // Multiplied in 64 bits because 744 hours times a demand of 2,886,403 kW already passes the
  // 32-bit limit, where the result is then capped. A negative demand counts as 0.
  const std::int64_t energy =
      std::int64_t{HOURS_IN_LONGEST_MONTH} * std::max<std::int64_t>(billingDemandKw, 0);
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(energy, std::numeric_limits<std::int32_t>::max()));
}

std::vector<BreakEvenEnergy> FindBreakEvens(const RateData& rates, const BillInputs& inputs,
                                            const ProgramSettings& settings, std::int16_t firstRate,
                                            std::int16_t secondRate, std::int16_t method,
                                            std::vector<EqualRange>* equalRanges) {
  const std::int32_t demand = NormalisedInputs(inputs).billingDemandKw;
  const BillCurve first = PayableCurve(rates, inputs, settings, firstRate, method);
  const BillCurve second = PayableCurve(rates, inputs, settings, secondRate, method);
  CrossingResult result = SearchCrossings(first, second, MostBreakEvenEnergy(demand));
  if (equalRanges != nullptr) *equalRanges = std::move(result.equalRanges);
  std::vector<BreakEvenEnergy> found;
  for (const Crossing& crossing : result.crossings) {
    // A demand of 0 or less leaves the search only energy 0, where no crossing can arise, so the
    // division below never meets a zero demand.
    found.push_back({firstRate, secondRate, method, crossing.energyKwh,
                     static_cast<double>(crossing.energyKwh) / demand,
                     crossing.secondCheaperFrom ? secondRate : firstRate});
  }
  return found;
}

std::string EqualRangeText(const EqualRange& range) {
  return "equal from " + KwhText(range.fromKwh) + " to " + KwhText(range.toKwh) + " kWh";
}

}  // namespace torve
