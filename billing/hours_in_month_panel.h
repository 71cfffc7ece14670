#pragma once

#include "state/program.h"

namespace torve {

// The HLF panel of the program's bill (rows 10 to 25): the load factor, the
// charges at the HLF prices and the totals; "MINIMUM BILL" where it applies.
void ShowHoursInMonthBill(Program& program);

}  // namespace torve
