#pragma once

#include <cstdint>

#include "compare/crossing_search.h"
#include "state/bill_inputs.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// A dollar amount in cents as the worksheet's pictures show it: rounded on its
// standard decimal text, half up.
std::int64_t ShownCents(double dollars);

// The payable total of one rate under one method (rate 4 has its own) as a
// function of the energy, every other input as given and normalised as the
// worksheet normalises them; priced by ComputeBill. The billing demand must
// allow the rate.
BillCurve PayableCurve(const RateData& rates, const BillInputs& inputs,
                       const ProgramSettings& settings, std::int16_t rate, std::int16_t method);

}  // namespace torve
