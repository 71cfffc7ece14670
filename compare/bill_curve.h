#pragma once

#include <cstdint>

#include "compare/crossing_search.h"
#include "screen/shown_number.h"
#include "state/bill_inputs.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// The payable total of one rate under one method (rate 4 has its own) as a
// function of the energy, every other input as given and normalised as the
// worksheet normalises them; priced by ComputeBill. The billing demand must
// allow the rate.
BillCurve PayableCurve(const RateData& rates, const BillInputs& inputs,
                       const ProgramSettings& settings, std::int16_t rate, std::int16_t method);

}  // namespace torve
