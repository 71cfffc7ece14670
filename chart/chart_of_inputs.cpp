/*
 * Supplies the chart model with a real customer: the rates the demand allows, the break-evens
 * between them and a pricing function that calls the bill engine. What does not depend on the
 * charted quantity is prepared once in the constructor, and Model copies that request and prices
 * the curves anew on each call.
 */
#include "chart/chart_of_inputs.h"

#include "compare/break_even.h"
#include "engine/bill_engine.h"
#include "engine/rate_eligibility.h"
#include "platform/runtime_error.h"

namespace torve {

namespace {

// The break-even energies of every pair of the allowed rates under the
// method in force. A pair whose bills cannot all be priced has none: its
// curves show the gaps.
std::vector<BreakEvenEnergy> BreakEvensOf(const RateData& rates, const BillInputs& customer,
                                          const ProgramSettings& settings,
                                          const AllowedRates& allowed) {
  std::vector<BreakEvenEnergy> found;
  for (std::int16_t first = allowed.lowest; first <= allowed.highest; ++first) {
    // Starting above first takes each pair once, lower rate first: rates 1 to 3 give 1-2, 1-3 and
    // 2-3.
    for (std::int16_t second = first + 1; second <= allowed.highest; ++second) {
      // Caught inside the loops, so that one pair that fails does not lose the break-evens of the
      // others.
      try {
        const std::vector<BreakEvenEnergy> pair =
            FindBreakEvens(rates, customer, settings, first, second, settings.calcMethod);
        found.insert(found.end(), pair.begin(), pair.end());
      } catch (const RuntimeError&) {
      }
    }
  }
  return found;
}

}  // namespace

CustomerChart::CustomerChart(const RateData& rates, const BillInputs& inputs,
                             const ProgramSettings& settings, const RateNames& rateNames)
    : rates_(rates), customer_(NormalisedInputs(inputs)), settings_(settings) {
  // Read from the normalised inputs, the same that are priced later, so that the rates and the
  // bills rest on one demand.
  const AllowedRates allowed = AllowedRatesFor(customer_.billingDemandKw);
  request_.billingDemandKw = customer_.billingDemandKw;
  for (std::int16_t rate = allowed.lowest; rate <= allowed.highest; ++rate) {
    const auto index = static_cast<std::size_t>(rate);
    // A rate number past the end of the names gets an empty name.
    request_.rates.push_back({rate, index < rateNames.size() ? rateNames[index] : ""});
  }
  request_.customerRate = customer_.selectedRate;
  request_.customerEnergyKwh = customer_.energyKwh;
  request_.breakEvens = BreakEvensOf(rates_, customer_, settings_, allowed);
}

ChartModel CustomerChart::Model(ChartQuantity quantity) const {
  ChartRequest request = request_;
  request.quantity = quantity;
  // A working copy that each pricing call overwrites. The function below refers to it and to this
  // object, so it must not be kept after Model returns.
  BillInputs priced = customer_;
  const ChartBill bill = [&](std::int16_t rate,
                             std::int32_t energyKwh) -> std::optional<ChartPrice> {
    priced.selectedRate = rate;
    priced.energyKwh = energyKwh;
    try {
      const BillResult result = ComputeBill(rates_, priced, settings_);
      return ChartPrice(result.payableTotal, result.minimumBill);
    } catch (const RuntimeError&) {
      return std::nullopt;  // a bill too large to work out is a gap in its curve
    }
  };
  return BuildChartModel(request, bill);
}

ChartModel ChartOfInputs(const RateData& rates, const BillInputs& inputs,
                         const ProgramSettings& settings, const RateNames& rateNames,
                         ChartQuantity quantity) {
  return CustomerChart(rates, inputs, settings, rateNames).Model(quantity);
}

}  // namespace torve
