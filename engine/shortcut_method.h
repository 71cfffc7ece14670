#pragma once

#include <cstdint>

#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/rate_data.h"

namespace torve {

// The shortcut method's bill of rates 1 to 3: one RateTable cell, classed by
// the hours use and the customer's size, prices the whole bill. Reads the
// hours use and common charges that ComputeCommonCharges has just put into the bill.
void ComputeShortcutBill(const RateData& rates, const BillInputs& inputs, BillResult& bill);

// The hours-use class (the RateTable block) of an hours use: up to 200, 400,
// 600 and above.
std::int16_t ShortcutBlock(float hoursUse);

// The size class (the RateTable step) of a bill in its block: by the energy in
// block 1 (Small has its own limits), by the billing demand in blocks 2 to 4.
std::int16_t ShortcutStep(std::int16_t rate, std::int16_t block, std::int32_t energyKwh,
                          std::int32_t billingDemandKw);

}  // namespace torve
