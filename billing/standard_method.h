/*
 * Declares the standard method's two passes: computing the bill, then drawing it from the stored
 * result.
 */
#pragma once

#include "state/program.h"

namespace torve {

void ComputeStandardBill(Program& program);
void ShowStandardBill(Program& program);

}  // namespace torve
