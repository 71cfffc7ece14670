/*
 * Draws the help window and its pages, and decides which keys close it. The frame, title and key
 * hints are drawn once and must come first, since each page is written inside them.
 */
#include "help/help_window.h"

#include <cstdint>
#include <string>

#include "ui/colour_roles.h"
#include "ui/framed_window.h"

namespace torve {

namespace {

constexpr std::string_view kScreenTitle = "HELP and PROGRAM INFORMATION";
constexpr std::string_view kQuitText = "QUIT";
// The seven-space gap covers columns 34 to 40; SPACE is written afterwards at 35 in the emphasis
// colour, leaving one blank on each side.
constexpr std::string_view kContinueText = "PRESS       TO CONTINUE";
constexpr std::string_view kEscapeKeyName = "ESC:";
constexpr std::string_view kSpaceKeyName = "SPACE";
constexpr std::string_view kPageWord = "PAGE";

constexpr std::uint8_t kEscapeCharacter = 27;
constexpr std::uint8_t kLeavingCode = 68;

constexpr int kFirstTextRow = 13;
constexpr int kTextColumn = 12;
constexpr int kPageRow = 20;

}  // namespace

void DrawHelpWindow(Program& program) {
  DrawWindow(program, 10, 11, 70, 20);
  SetColourRole(program, ROLE_WINDOW_TEXT);
  program.console().WriteAt(11, 26, kScreenTitle);
  program.console().WriteAt(kPageRow, 65, kQuitText);
  program.console().WriteAt(kPageRow, 29, kContinueText);
  SetColourRole(program, ROLE_WINDOW_EMPHASIS);
  program.console().WriteAt(kPageRow, 60, kEscapeKeyName);
  program.console().WriteAt(kPageRow, 35, kSpaceKeyName);
}

// Code 27 counts only as an ordinary key, while kLeavingCode leaves whether or not the key is
// extended.
bool LeavesHelp(Key key) {
  return (!key.extended && key.code == kEscapeCharacter) || key.code == kLeavingCode;
}

void ShowHelpPage(Program& program, const std::array<std::string_view, HELP_LINES_PER_PAGE>& lines,
                  int page, int pageCount) {
  for (std::size_t line = 0; line < HELP_LINES_PER_PAGE; ++line) {
    SetColourRole(program, line == 0 ? ROLE_WINDOW_EMPHASIS : ROLE_WINDOW_TEXT);
    // Padding to full width wipes what a longer line of the previous page left behind.
    std::string text(lines[line]);
    text.resize(HELP_LINE_WIDTH, ' ');
    program.console().WriteAt(kFirstTextRow + static_cast<int>(line), kTextColumn, text);
  }
  // Uses the text colour still set by the last line of the loop.
  program.console().WriteAt(
      kPageRow, kTextColumn,
      std::string(kPageWord) + " " + std::to_string(page) + " of " + std::to_string(pageCount));
}

}  // namespace torve
