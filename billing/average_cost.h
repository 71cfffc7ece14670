#pragma once

#include "state/program.h"

namespace torve {

// The average cost under the worksheet's "Avg Cost:" label (row 8, column 65).
void ShowAverageCost(Program& program);

// Ctrl+F4: writes the file "kw" + demand with the bill at hours uses 0..700.
// The energy is given back on every way out.
void ExportAverageCostTable(Program& program);

}  // namespace torve
