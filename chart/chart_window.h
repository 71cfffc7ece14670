#pragma once

#include "state/program.h"

namespace torve {

// F9: the cost curves of the worksheet's customer over the bill area. Tab
// switches between average cost and total bill; any other key closes the
// window and puts the bill area back as it was. Leaves lastKey at Esc.
void ShowChartWindow(Program& program);

}  // namespace torve
