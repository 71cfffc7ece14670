#pragma once

#include "state/program.h"

namespace torve {

// The shortcut method's panel of the program's bill (rows 10 to 25): the
// correction factor, demand and energy charges of its one cell, and the totals.
void ShowShortcutBill(Program& program);

}  // namespace torve
