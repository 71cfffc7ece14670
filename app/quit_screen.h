#pragma once

#include <cstdint>
#include <string>

#include "state/program.h"

namespace torve {

// Clears the screen, leaves the two farewell lines and ends the program.
[[noreturn]] void ShowQuitScreen(Program& program);

// The duration text of an elapsed time in seconds: " 2 minutes, 5 seconds".
std::string DurationText(std::int32_t elapsedSeconds);

}  // namespace torve
