/*
 * Declares the computing and the drawing of the hours-in-month bill, with its load factor floor.
 */
#pragma once

#include "state/program.h"

namespace torve {

// One limit as a percentage and as a fraction: the first picks the case, the second forms the
// billed energy, so they must change together.
inline constexpr double MIN_LOAD_FACTOR_PERCENT = 75;
inline constexpr double MIN_LOAD_FACTOR = 0.75;

void ComputeHoursInMonthBill(Program& program);
void ShowHoursInMonthBill(Program& program);

}  // namespace torve
