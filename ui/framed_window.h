#pragma once

#include <cstdint>

#include "state/program.h"

namespace torve {

// A pop-up window with a coloured top edge, a rule under its first row and a
// shadow to the left and below; saves nothing beneath it.
void DrawWindow(Program& program, std::int16_t left, std::int16_t top, std::int16_t right,
                std::int16_t bottom);

}  // namespace torve
