#pragma once

#include "state/program.h"

namespace torve {

// The seven help pages; always ends with lastKey 27 and a recalculated bill.
void ShowHelp(Program& program);

}  // namespace torve
