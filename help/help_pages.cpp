/*
 * Shows the worksheet's help as a loop of six-line pages until a leaving key is pressed. The
 * window is drawn once, then the fixed text is copied into the program's shared help lines, which
 * must be filled before a page is taken from them. Each further key turns one page. On leaving,
 * the last key is overwritten and the bill is recalculated.
 */
#include "help/help_pages.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "billing/recalculate.h"
#include "help/help_window.h"
#include "help/more_keys_help.h"
#include "platform/keyboard.h"

namespace torve {

namespace {

constexpr int kPageCount = 8;
constexpr int kLinesPerPage = static_cast<int>(HELP_LINES_PER_PAGE);
constexpr int kLastLine = kPageCount * kLinesPerPage;

// Page p is lines 6p - 5 to 6p; its first line is the heading. The last page
// is the worksheet keys' page that F7's help shows too.
constexpr int kWrittenLines = kLastLine - kLinesPerPage;
// Pages are found by position alone, so each needs exactly six entries, blanks included. One entry
// too few still compiles: later headings move up a line and the last entry is an empty view. The
// page numbers in the index are plain text and must be changed by hand when pages move.
constexpr std::string_view kHelpText[kWrittenLines] = {
    "INDEX:",
    "",
    "         Overview...Page 2       Data Entry......5",
    "         Running.........3       Printing........6",
    "         Options.........4       Credits.........7",
    "         More Keys.......8",

    "OVERVIEW:",
    "The ZR FAMILY CALCULATOR is a program designed to",
    "calculate the Quillonbrooke Company ZR rate, given the",
    "kWH and kW.  It will calculate a one-month bill, using",
    "either the standard or short-cut method of calculation.",
    "The results can then be printed.",

    "RUNNING THE PROGRAM:",
    "In a terminal, go to the folder of the data files (the",
    "sample family is in data/), type 'torve' and press ENTER.",
    "If the program will not start, make sure you have ALL of",
    "the files (ZR*.DAT, FCR*.DAT, FIL*.DAT and DEFAULT.DAT)",
    "in that folder.  'torve --help' lists the subcommands.",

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
    "whether you want to print to the printer, to a file (to",
    "later pull the results into your word processor) or to",
    "PDF: a document, TEMP.PDF in the data folder unless you",
    "name another.  The left margin can also be adjusted.",

    "CREDITS:",
    "This calculator was written to help the sales and",
    "service staff quote ZR family bills to the Company's",
    "customers.  I welcome any comments or suggestions for",
    "improvements.  Please notify me of ANY bugs or problems",
    "you encounter during use.  Thanks!",
};

void FillHelpLines(Program& program) {
  for (int line = 1; line <= kLastLine; ++line) {
    std::string text(line <= kWrittenLines
                         ? kHelpText[line - 1]
                         : WORKSHEET_KEYS_PAGE[static_cast<std::size_t>(line - kWrittenLines - 1)]);
    // Pads short lines with blanks to 57 characters; a longer one would be cut without notice.
    text.resize(HELP_LINE_WIDTH, ' ');
    program.state.helpLines[static_cast<std::size_t>(line)] = std::move(text);
  }
}

void ShowPage(Program& program, int firstLine) {
  const auto& lines = program.state.helpLines;
  std::array<std::string_view, HELP_LINES_PER_PAGE> page;
  for (std::size_t offset = 0; offset < page.size(); ++offset) {
    // These views point into the program's help lines, so those strings must stay unchanged until
    // the page is shown.
    page[offset] = lines[static_cast<std::size_t>(firstLine) + offset];
  }
  ShowHelpPage(program, page, (firstLine - 1) / kLinesPerPage + 1, kPageCount);
}

}  // namespace

void ShowHelp(Program& program) {
  DrawHelpWindow(program);

  FillHelpLines(program);
  int firstLine = 1;
  for (;;) {
    ShowPage(program, firstLine);
    firstLine += kLinesPerPage;
    if (firstLine > kLastLine) firstLine = 1;
    if (LeavesHelp(program.keyboard().WaitKey())) break;
  }

  // Whichever key left the loop, later code finds Esc here.
  program.state.lastKey = KEY_ESCAPE;
  RecalculateBill(program);
}

}  // namespace torve
