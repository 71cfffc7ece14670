#pragma once

#include "platform/video_memory.h"

namespace torve {

// The row of the 25 that a terminal of 24 rows does without: a row that shows
// nothing but blanks (the one left out before while it stays blank, else the
// blank one farthest from the cursor); else the top or the bottom row when it
// shows nothing but frame lines, a border the screen's own edge can stand in
// for; else the row farthest from the cursor. Never the cursor's row.
// previous is 0 when no row was left out before.
int RowToLeaveOut(const VideoMemory& video, int cursorRow, int previous);

}  // namespace torve
