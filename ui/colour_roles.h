#pragma once

#include <cstdint>

#include "state/program.h"

namespace torve {

// Sets the console's colours to the role's pair from the colour palette
// (monitorType 1) or the monochrome one, the border to 0, and refreshes the
// three attribute bytes of the direct video writes.
void SetColourRole(Program& program, std::int16_t role);

}  // namespace torve
