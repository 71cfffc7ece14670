#pragma once

#include "engine/shortcut_method.h"
#include "state/program.h"

namespace torve {

// The worksheet's shortcut bill: the engine's computation into the program's
// bill, with the minimum-bill flag kept in the working state.
void ComputeShortcutBill(Program& program);
void ShowShortcutBill(Program& program);

}  // namespace torve
