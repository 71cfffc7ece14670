#pragma once

#include "state/program.h"

namespace torve {

// Reads DEFAULT.DAT, notes the start time, shows the title and runs the family menu.
void ShowTitleScreen(Program& program);

}  // namespace torve
