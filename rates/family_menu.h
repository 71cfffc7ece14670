#pragma once

#include "state/program.h"

namespace torve {

// Finds the FIL*.DAT catalogues, lets the user choose one and loads it. Ends
// the program (ProgramEnd) when there is none or the user presses Escape.
void ChooseRateFamily(Program& program);

}  // namespace torve
