#pragma once

#include <cstdint>
#include <string>

#include "state/constants.h"

namespace torve {

// What the user types into the worksheet: each number both as typed and as used.
// The initial values are the start values of a run (SetStartValues).
struct BillInputs {
  std::string customerName;
  std::string billingDemandText = "5";
  std::int32_t billingDemandKw = 5;
  std::int16_t selectedRate = RATE_SMALL;
  std::string energyText = "0";
  std::int32_t energyKwh = 0;
  std::string excessReactiveText = "0";
  float excessReactiveRkva = 0;
  std::string taxPercentText = "0";
  double taxPercent = 0;
  std::string hoursInMonthText = "720";
  std::int16_t hoursInMonth = 720;
};

}  // namespace torve
