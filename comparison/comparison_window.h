#pragma once

#include "state/program.h"

namespace torve {

// The rate comparison (F7), a window over the bill area. Page one lists every
// rate under both methods (HLF once) for the worksheet's inputs, marks the
// cheapest with its saving against the rate selected and gives the break-even
// energies of each pair; page two (PgDn, PgUp or Tab) maps the cheapest rate
// over demand and hours use. Up and Down choose a line, Enter makes its rate
// and method the worksheet's, Esc or F10 close unchanged, F1 shows its help.
// Ends with the bill recalculated and redrawn.
void ShowComparisonWindow(Program& program);

}  // namespace torve
