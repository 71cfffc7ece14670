#pragma once

#include <string>
#include <vector>

#include "cli/bill_request.h"
#include "cli/quoted_bill.h"
#include "compare/break_even.h"
#include "compare/cheapest_map.h"

namespace torve::cli {

// One break-even energy as JSON: {"rates": [A, B], "method": "standard",
// "energy_kwh": E, "hours_use": h, "cheaper_from": B}; rates by number, the
// method of the rates 1 to 3 of the pair, hours use to one decimal.
Json BreakEvenJson(const BreakEvenEnergy& breakEven);
Json BreakEvensJson(const std::vector<BreakEvenEnergy>& breakEvens);

// "Medium/Large standard: Large cheaper from 3,300 kWh (6.6 h)", one line each.
std::string BreakEvenText(const std::vector<BreakEvenEnergy>& breakEvens);

// The cheapest-rate map of the request's inputs, as the worksheet's map page
// computes it with more cells.
CheapestMap RequestMap(const BillRequest& request);
std::string MapText(const BillRequest& request, const CheapestMap& map);
Json MapJson(const BillRequest& request, const CheapestMap& map);
std::string MapCsv(const CheapestMap& map);

}  // namespace torve::cli
