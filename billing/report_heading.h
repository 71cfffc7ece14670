#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/rate_data.h"

namespace torve {

// The analysis report's second heading line, printed or as a document:
// "<the rate's schedule name> (with <fuel rate name>) CALCULATIONS".
std::string CalculationsHeading(const RateData& rates, std::int16_t rate, std::string_view fcrName);

}  // namespace torve
