#pragma once

#include <cstdint>

#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/rate_data.h"

namespace torve {

// The kWh steps of hours-use block 1: Large has four, the others three (the
// fourth folded into the third).
inline constexpr std::int16_t MOST_FIRST_BLOCK_STEPS = 4;
std::int16_t FirstBlockSteps(std::int16_t rate);

// The standard method's bill of rates 1 to 3: the energy in hours-use blocks
// and kWh steps, each priced to the cent, then fuel, excess reactive charge,
// adjustment and tax, and whether the minimum bill applies. Reads the common
// charges that ComputeCommonCharges has just put into the bill.
void ComputeStandardBill(const RateData& rates, const BillInputs& inputs, BillResult& bill);

}  // namespace torve
