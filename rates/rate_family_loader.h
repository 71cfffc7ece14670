#pragma once

#include <string>

#include "state/program.h"

namespace torve {

// Reads the catalogue file and the seven files it names into the rate data,
// the fuel cost recovery settings and selectedRate = 1. A failure raises its
// RuntimeError and leaves the rate data as they were.
void LoadRateFamily(Program& program, const std::string& catalogueName);

}  // namespace torve
