#pragma once

#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/rate_data.h"

namespace torve {

inline constexpr double MIN_LOAD_FACTOR_PERCENT = 75;
inline constexpr double MIN_LOAD_FACTOR = 0.75;

// The bill of rate 4 (HLF) from its own tariff: base charge, demand and
// energy, the energy of a 75 % load factor at least, then fuel on the energy
// used, excess reactive charge, adjustment and tax. minimumBill tells whether
// the load-factor minimum was billed. A billed energy beyond 32 bits raises
// the overflow error (6).
void ComputeHoursInMonthBill(const RateData& rates, const BillInputs& inputs, double fcrRate,
                             BillResult& bill);

}  // namespace torve
