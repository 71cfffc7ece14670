#include "help/help_pages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "billing/recalculate.h"
#include "platform/keyboard.h"
#include "ui/colour_roles.h"
#include "ui/framed_window.h"

namespace torve {

namespace {

constexpr std::string_view SCREEN_TITLE = "HELP and PROGRAM INFORMATION";
constexpr std::string_view QUIT_TEXT = "QUIT";
constexpr std::string_view CONTINUE_TEXT = "PRESS       TO CONTINUE";
constexpr std::string_view ESCAPE_KEY_NAME = "ESC:";
constexpr std::string_view SPACE_KEY_NAME = "SPACE";
constexpr std::string_view PAGE_WORD = "PAGE";
constexpr std::string_view PAGE_COUNT_TEXT = "of 7";

constexpr int PAGE_COUNT = 7;
constexpr int LINES_PER_PAGE = 6;
constexpr int LAST_LINE = PAGE_COUNT * LINES_PER_PAGE;
constexpr std::size_t LINE_WIDTH = 57;

// Page p is lines 6p - 5 to 6p; its first line is the heading.
constexpr std::string_view HELP_TEXT[LAST_LINE] = {
    "INDEX:",
    "",
    "         Overview...Page 2       Data Entry......5",
    "         Running.........3       Printing........6",
    "         Options.........4       Credits.........7",
    "",

    "OVERVIEW:",
    "The ZR FAMILY CALCULATOR is a program designed to",
    "calculate the Quillonbrooke Company ZR rate, given the",
    "kWH and kW.  It will calculate a one-month bill, using",
    "either the standard or short-cut method of calculation.",
    "The results can then be printed.",

    "RUNNING THE PROGRAM:",
    "From the DOS prompt, type 'TORVE' (without the quotes),",
    "and press ENTER.  The opening screen will then appear.",
    "If the program will not start, make sure you have ALL of",
    "the files (TORVE.EXE, ZR*.DAT, FCR*.DAT, FIL*.DAT, and",
    "DEFAULT.DAT) in the CURRENT directory.",

    "SETTING UP THE OPTIONS:",
    "Press the F8 key.  You may change the (1) Method of Cal-",
    "culation, (2) Type Monitor, (3) FCR Name, (4) FCR Rate,",
    "(5) Print Device, (6) Printing Left Margin Indent, or",
    "(7) the Customer's Name.  Press the F5 key to save the",
    "changes permanently.  Fuel info is saved temporarily!",

    "ENTERING DATA:",
    "To enter data in the worksheet, type the information and",
    "press ENTER.  It is not necessary to delete the old data",
    "in a cell; just begin typing and the old data will",
    "disappear.  Use the up and down cursor keys to move",
    "between the fields.",

    "PRINTING OUT THE RESULTS:",
    "Press the F2 key to print out the results.  Choose",
    "whether you want to print to the printer or to a file",
    "(to later pull the results into your word processor).",
    "The left margin can also be adjusted.",
    "",

    "CREDITS:",
    "This calculator was written to help the sales and",
    "service staff quote ZR family bills to the Company's",
    "customers.  I welcome any comments or suggestions for",
    "improvements.  Please notify me of ANY bugs or problems",
    "you encounter during use.  Thanks!",
};

constexpr int FIRST_TEXT_ROW = 13;
constexpr int TEXT_COLUMN = 12;
constexpr int PAGE_ROW = 20;

constexpr std::uint8_t ESCAPE_CHARACTER = 27;
// The last character of the key's code: F10's scan code, and also a capital D.
constexpr std::uint8_t LEAVING_CODE = 68;

void FillHelpLines(Program& program) {
  for (int line = 1; line <= LAST_LINE; ++line) {
    std::string text(HELP_TEXT[line - 1]);
    text.resize(LINE_WIDTH, ' ');
    program.state.helpLines[static_cast<std::size_t>(line)] = std::move(text);
  }
}

void ShowPage(Program& program, int firstLine) {
  const auto& lines = program.state.helpLines;
  SetColourRole(program, ROLE_WINDOW_EMPHASIS);
  program.console().WriteAt(FIRST_TEXT_ROW, TEXT_COLUMN,
                            lines[static_cast<std::size_t>(firstLine)]);
  SetColourRole(program, ROLE_WINDOW_TEXT);
  for (int offset = 1; offset < LINES_PER_PAGE; ++offset) {
    program.console().WriteAt(FIRST_TEXT_ROW + offset, TEXT_COLUMN,
                              lines[static_cast<std::size_t>(firstLine + offset)]);
  }
  const int page = (firstLine - 1) / LINES_PER_PAGE + 1;
  program.console().WriteAt(
      PAGE_ROW, TEXT_COLUMN,
      std::string(PAGE_WORD) + " " + std::to_string(page) + " " + std::string(PAGE_COUNT_TEXT));
}

bool LeavesHelp(Key key) {
  return (!key.extended && key.code == ESCAPE_CHARACTER) || key.code == LEAVING_CODE;
}

}  // namespace

void ShowHelp(Program& program) {
  DrawWindow(program, 10, 11, 70, 20);
  SetColourRole(program, ROLE_WINDOW_TEXT);
  program.console().WriteAt(11, 26, SCREEN_TITLE);
  program.console().WriteAt(PAGE_ROW, 65, QUIT_TEXT);
  program.console().WriteAt(PAGE_ROW, 29, CONTINUE_TEXT);
  SetColourRole(program, ROLE_WINDOW_EMPHASIS);
  program.console().WriteAt(PAGE_ROW, 60, ESCAPE_KEY_NAME);
  program.console().WriteAt(PAGE_ROW, 35, SPACE_KEY_NAME);

  FillHelpLines(program);
  int firstLine = 1;
  for (;;) {
    ShowPage(program, firstLine);
    firstLine += LINES_PER_PAGE;
    if (firstLine > LAST_LINE) firstLine = 1;
    if (LeavesHelp(program.keyboard().WaitKey())) break;
  }

  program.state.lastKey = KEY_ESCAPE;
  RecalculateBill(program);
}

}  // namespace torve
