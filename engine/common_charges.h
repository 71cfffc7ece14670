#pragma once

#include <cstdint>

#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/rate_data.h"

namespace torve {

// A fuel cost recovery rate is a price per kWh: never below 0 (nor NaN). A
// negative one would bill a negative total, so every front end refuses it.
inline bool IsAllowedFuelRate(double dollarsPerKwh) {
  return dollarsPerKwh >= 0;
}

// Energy divided by billing demand, in single precision.
float HoursUse(std::int32_t energyKwh, std::int32_t billingDemandKw);

// Hours use, excess reactive charge, fuel cost and the minimum bill of the
// selected rate (1 to 3), from the inputs and rate data alone.
void ComputeCommonCharges(const RateData& rates, const BillInputs& inputs, double fcrRate,
                          BillResult& bill);

}  // namespace torve
