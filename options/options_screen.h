#pragma once

#include "state/program.h"

namespace torve {

// The most characters of the fuel cost recovery rate's field.
inline constexpr std::int16_t FUEL_RATE_WIDTH = 7;

// F8: the seven settings in a window; F5 saves, Esc and F10 close.
void ShowOptionsScreen(Program& program);

}  // namespace torve
