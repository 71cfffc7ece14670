/*
 * Declares the drawing of the minimum-bill panel from the program's bill.
 */
#pragma once

#include "state/program.h"

namespace torve {

void ShowMinimumBill(Program& program);

}  // namespace torve
