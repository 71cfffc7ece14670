#pragma once

#include <array>
#include <string_view>

#include "platform/keyboard.h"
#include "state/program.h"

namespace torve {

inline constexpr std::size_t HELP_LINES_PER_PAGE = 6;
inline constexpr std::size_t HELP_LINE_WIDTH = 57;

// The help window: frame, title and the "PRESS SPACE TO CONTINUE" and
// "ESC: QUIT" prompts of its last row.
void DrawHelpWindow(Program& program);

// Esc, or a key whose code ends in 68: F10's scan code, and also a capital D.
bool LeavesHelp(Key key);

// One page: its heading, five lines of text (each padded to the line width)
// and "PAGE page of pageCount".
void ShowHelpPage(Program& program, const std::array<std::string_view, HELP_LINES_PER_PAGE>& lines,
                  int page, int pageCount);

}  // namespace torve
