#pragma once

#include "state/program.h"

namespace torve {

// The standard method's panel of the program's bill (rows 10 to 25): base
// charge, the energy in its steps and blocks, the items after it and the total.
void ShowStandardBill(Program& program);

}  // namespace torve
