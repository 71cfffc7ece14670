#pragma once

#include <cstdint>

#include "state/program.h"

namespace torve {

void ComputeShortcutBill(Program& program);
void ShowShortcutBill(Program& program);

// The hours-use class (the RateTable block) of an hours use: up to 200, 400,
// 600 and above.
std::int16_t ShortcutBlock(float hoursUse);

// The size class (the RateTable step) of a bill in its block: by the energy in
// block 1 (Small has its own limits), by the billing demand in blocks 2 to 4.
std::int16_t ShortcutStep(std::int16_t rate, std::int16_t block, std::int32_t energyKwh,
                          std::int32_t billingDemandKw);

}  // namespace torve
