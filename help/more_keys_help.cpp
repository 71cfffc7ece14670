#include "help/more_keys_help.h"

#include <array>
#include <string_view>

#include "help/help_window.h"

namespace torve {

namespace {

using Page = std::array<std::string_view, HELP_LINES_PER_PAGE>;

constexpr std::array<Page, 2> kPages = {{
    {"RATE COMPARISON (F7):", "Lists every rate under both methods for the worksheet's",
     "inputs, marks the cheapest and where another rate gets",
     "cheaper.  UP/DOWN choose a line, ENTER takes its rate",
     "and method, PGDN or TAB shows the cheapest-rate map,",
     "ESC or F10 closes without changing anything."},
    {"MORE WORKSHEET KEYS:", "F7       Rate comparison, break-even energies, rate map",
     "F9       Chart of every rate's cost against hours use",
     "F5       Save the options and the customer's name",
     "Ctrl+F4  Average-cost table into the file kw<demand>",
     "F4       What if: next kWh and kW, next change, shave 10%"},
}};

}  // namespace

void ShowMoreKeysHelp(Program& program) {
  DrawHelpWindow(program);
  const int pageCount = static_cast<int>(kPages.size());
  for (std::size_t page = 0;; page = (page + 1) % kPages.size()) {
    ShowHelpPage(program, kPages[page], static_cast<int>(page) + 1, pageCount);
    if (LeavesHelp(program.keyboard().WaitKey())) return;
  }
}

}  // namespace torve
