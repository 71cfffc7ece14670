#pragma once

#include "state/program.h"

namespace torve {

// Sets the start values of the records of a fresh program.
void SetStartValues(Program& program);

// The whole run: start values, title screen, main screen, first bill, main
// loop. Ends only by a ProgramEnd exception.
[[noreturn]] void StartProgram(Program& program);

}  // namespace torve
