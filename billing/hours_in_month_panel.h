#pragma once

#include "engine/hours_in_month.h"
#include "state/program.h"

namespace torve {

// The worksheet's HLF bill: the engine's computation into the program's bill,
// with the minimum-bill flag kept in the working state.
void ComputeHoursInMonthBill(Program& program);
void ShowHoursInMonthBill(Program& program);

}  // namespace torve
