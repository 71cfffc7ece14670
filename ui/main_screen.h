#pragma once

#include "state/program.h"

namespace torve {

// The worksheet frame, fixed texts, field values and key bar (rows 1 to 9).
void DrawMainScreen(Program& program);
void DrawKeyBar(Program& program);
void HideKeyBar(Program& program);

}  // namespace torve
