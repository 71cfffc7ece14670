#pragma once

#include "state/program.h"

namespace torve {

// The average cost under the worksheet's "Avg Cost:" label (row 8, column 65).
void ShowAverageCost(Program& program);

}  // namespace torve
