#pragma once

#include "state/program.h"

namespace torve {

// F8: the seven settings in a window; F5 saves, Esc and F10 close.
void ShowOptionsScreen(Program& program);

}  // namespace torve
