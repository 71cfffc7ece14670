#pragma once

#include "state/program.h"

namespace torve {

void ComputeShortcutBill(Program& program);
void ShowShortcutBill(Program& program);

}  // namespace torve
