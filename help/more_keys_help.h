#pragma once

#include "state/program.h"

namespace torve {

// Help of the rate comparison window (F7) in the help window: a page on the
// window's own keys and a page listing the worksheet keys that its key bar
// does not show. Space turns the page, Esc or F10 leaves; the caller redraws
// what the window covered.
void ShowMoreKeysHelp(Program& program);

}  // namespace torve
