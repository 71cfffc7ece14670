#pragma once

#include <array>
#include <string_view>

#include "help/help_window.h"
#include "state/program.h"

namespace torve {

using HelpPage = std::array<std::string_view, HELP_LINES_PER_PAGE>;

// The worksheet keys that its key bar does not show: the last page of F1's
// help and of F7's.
inline constexpr HelpPage WORKSHEET_KEYS_PAGE = {
    "MORE WORKSHEET KEYS:",
    "F7       Rate comparison, break-even energies, rate map",
    "F9       Chart of every rate's cost against hours use",
    "F5       Save the options and the customer's name",
    "Ctrl+F4  Average-cost table into the file kw<demand>",
    "F4       What if: next kWh and kW, next change, shave 10%"};

// Help of the rate comparison window (F7) in the help window: a page on the
// window's own keys and a page listing the worksheet keys that its key bar
// does not show. Space turns the page, Esc or F10 leaves; the caller redraws
// what the window covered.
void ShowMoreKeysHelp(Program& program);

}  // namespace torve
