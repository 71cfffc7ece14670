#pragma once

#include <array>
#include <string>

#include "chart/chart_model.h"
#include "state/bill_inputs.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// The chart of a customer: every rate that the billing demand allows, priced
// by the engine at the other inputs and the method in force; the customer's
// point is the inputs' own energy on their selected rate; the break-even
// points are the search's energies of each pair of those rates under the
// method in force, searched once for every quantity shown. rateNames gives
// the legend's names by rate number. The rate data must outlive the chart.
class CustomerChart {
 public:
  CustomerChart(const RateData& rates, const BillInputs& inputs, const ProgramSettings& settings,
                const RateNames& rateNames);

  ChartModel Model(ChartQuantity quantity) const;

 private:
  const RateData& rates_;
  BillInputs customer_;
  ProgramSettings settings_;
  ChartRequest request_;
};

// The chart of one quantity, as CustomerChart draws it.
ChartModel ChartOfInputs(const RateData& rates, const BillInputs& inputs,
                         const ProgramSettings& settings, const RateNames& rateNames,
                         ChartQuantity quantity);

}  // namespace torve
