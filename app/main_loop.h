#pragma once

#include "state/program.h"

namespace torve {

// The worksheet's field cycle and command dispatch. Never returns; the error
// trap inside it continues at the field cycle.
[[noreturn]] void RunMainLoop(Program& program);

// F6: switches between the standard and the shortcut method, the bill
// recalculated under the other one as after any change; nothing where the
// minimum bill applies or for HLF. A bill the other method cannot give (the
// overflow) leaves the method as it was.
void ToggleCalcMethod(Program& program);

}  // namespace torve
