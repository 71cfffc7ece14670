#pragma once

#include "engine/standard_method.h"
#include "state/program.h"

namespace torve {

// The worksheet's standard bill: the engine's computation into the program's
// bill, with the minimum-bill flag kept in the working state.
void ComputeStandardBill(Program& program);
void ShowStandardBill(Program& program);

}  // namespace torve
