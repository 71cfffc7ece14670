#pragma once

#include <string>

#include "platform/frame_writer.h"
#include "platform/terminal_description.h"
#include "tests/support/ansi_emulator.h"

namespace torve::testing {

// Empty when the emulator shows every cell of the frame as the terminal
// description says it should look (its character in the locale's encoding or
// line drawing, and the attribute byte's style on a terminal of those codes)
// and its cursor where the frame puts it; else the first difference.
std::string DifferenceFromFrame(const AnsiEmulator& emulator, const Frame& frame,
                                const TerminalDescription& description);

}  // namespace torve::testing
