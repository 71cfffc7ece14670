#pragma once

#include "state/program.h"

namespace torve {

// The what-if window (F4), over the bill area like the rate comparison: the
// price of the next kWh and of the next kW, the next change point in energy
// and in demand with what changes there, and the saving of shaving 10 % of
// the demand, each the difference of two whole bills. Esc or F10 close it
// unchanged, F1 shows the keys' help. Ends with the bill recalculated and redrawn.
void ShowWhatIfWindow(Program& program);

}  // namespace torve
