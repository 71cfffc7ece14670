/*
 * Alternates two fixed pages in the help window until a leaving key is pressed, passing the
 * constant text straight to the window without using the program's stored help lines.
 */
#include "help/more_keys_help.h"

#include <array>
#include <string_view>

#include "help/help_window.h"

namespace torve {

namespace {

constexpr std::array<HelpPage, 2> kPages = {{
    {"RATE COMPARISON (F7):", "Lists every rate under both methods for the worksheet's",
     "inputs, marks the cheapest and where another rate gets",
     "cheaper.  UP/DOWN choose a line, ENTER takes its rate",
     "and method, PGDN or TAB shows the cheapest-rate map,",
     "ESC or F10 closes without changing anything."},
    WORKSHEET_KEYS_PAGE,
}};

}  // namespace

void ShowMoreKeysHelp(Program& program) {
  DrawHelpWindow(program);
  const int pageCount = static_cast<int>(kPages.size());
  // The loop has no end condition; the remainder turns index 1 back to 0.
  for (std::size_t page = 0;; page = (page + 1) % kPages.size()) {
    ShowHelpPage(program, kPages[page], static_cast<int>(page) + 1, pageCount);
    if (LeavesHelp(program.keyboard().WaitKey())) return;
  }
}

}  // namespace torve
