#pragma once

#include "state/program.h"

namespace torve {

// The worksheet's field cycle and command dispatch. Never returns; the error
// trap inside it continues at the field cycle.
[[noreturn]] void RunMainLoop(Program& program);

// F6: switches between the standard and the shortcut method.
void ToggleCalcMethod(Program& program);

}  // namespace torve
