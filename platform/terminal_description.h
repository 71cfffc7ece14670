#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/frame_writer.h"

namespace torve {

// What the program takes from a terminal's terminfo entry, read once at start:
// the codes the frame writer sends, how each code-page 437 byte is shown in the
// locale's encoding (Unicode in UTF-8; else the locale's own character, the
// terminal's line drawing, or ASCII), the sequences that set the terminal up and
// put it back, and the key sequences of the entry that the key decoder does not
// know by itself, with their curses key codes.
struct TerminalDescription {
  FrameCodes codes;
  std::array<TerminalGlyph, 256> glyphs;
  std::string startSequence;    // alternate screen, keypad mode
  std::string restoreSequence;  // plain attributes, cursor shown, normal screen
  std::string bell;
  std::vector<std::pair<std::string, int>> extraKeys;
};

// The description of the terminal type term (nullptr: $TERM), for a locale in
// UTF-8 or not. Throws std::runtime_error, with a message for the user, for a
// type without a terminfo entry and for one without ANSI cursor addressing
// (TERM=dumb, a printing terminal).
TerminalDescription DescribeTerminal(const char* term, bool utf8);

}  // namespace torve
