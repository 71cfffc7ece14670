/*
 * Checks what is worked out from a terminal's type name: whether it can be driven at all, how many
 * colours to use, and which bytes draw each CP437 character. The results depend on the terminfo
 * entries installed on the machine and on the UTF-8 flag.
 */
#include "platform/terminal_description.h"

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>

namespace torve {
namespace {

TEST(TerminalDescriptionTest, RefusesTerminalsItCannotDrive) {
  for (const char* term : {"dumb", "no-such-terminal-type"}) {
    try {
      DescribeTerminal(term, true);
      ADD_FAILURE() << term << " accepted";
    } catch (const std::runtime_error& error) {
      // The message must name the refused type, so that a user can see which setting to change.
      EXPECT_NE(std::string(error.what()).find(std::string("terminal type ") + term),
                std::string::npos)
          << error.what();
    }
  }
}

TEST(TerminalDescriptionTest, ColoursAndGlyphsOfEachTerminal) {
  struct Case {
    const char* term;
    bool utf8;
    int colours;
    std::string horizontalLine;  // CP437 0xC4
    bool lineDrawing;
  };
  // The 256-colour types are expected to report 16, and vt100 reports 0 for no colour. Without
  // UTF-8 the horizontal line is the letter q, drawn in the alternate character set.
  const Case cases[] = {
      {"xterm-256color", true, 16, "\u2500", false},
      {"tmux-256color", true, 16, "\u2500", false},
      {"xterm", true, 8, "\u2500", false},
      {"screen", false, 8, "q", true},  // the VT100 line-drawing set
      {"vt100", false, 0, "q", true},
  };
  for (const Case& c : cases) {
    // The locale is set to agree with the flag before the terminal is described.
    std::setlocale(LC_CTYPE, c.utf8 ? "C.UTF-8" : "C");
    const TerminalDescription description = DescribeTerminal(c.term, c.utf8);
    EXPECT_EQ(description.codes.colours, c.colours) << c.term;
    EXPECT_EQ(description.glyphs[0xC4].bytes, c.horizontalLine) << c.term;
    EXPECT_EQ(description.glyphs[0xC4].lineDrawing, c.lineDrawing) << c.term;
    EXPECT_EQ(description.glyphs['A'].bytes, "A") << c.term;
    // No line drawing for the cent sign: its ASCII stand-in.
    if (!c.utf8) {
      EXPECT_EQ(description.glyphs[0x9B].bytes, "c") << c.term;
    }
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace torve
