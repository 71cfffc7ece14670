#pragma once

#include <string_view>

#include "state/program.h"

namespace torve {

// The error trap: shows the error window; returns for the errors after which
// the field cycle goes on, ends the program through the quit screen otherwise.
// file: the full path of the file the error met, where known; an error that
// ends the program leaves its report for stderr in state.fatalErrorReport.
void HandleRuntimeError(Program& program, int errorNumber, std::string_view file = {});
void ShowErrorScreen(Program& program, int errorNumber, std::string_view file = {});

}  // namespace torve

namespace torve {

// An error before the worksheet exists: the window, then the end through the
// quit screen whatever the error, since no rate family could be loaded.
[[noreturn]] void ShowStartupErrorScreen(Program& program, int errorNumber,
                                         std::string_view file = {});

}  // namespace torve
