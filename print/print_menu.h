#pragma once

#include <string>
#include <string_view>

#include "state/program.h"

namespace torve {

// F2: captures the bill, then service period, destination, file name, margin.
// Returns the DOS name of the file the report went to, empty when none.
std::string ShowPrintMenu(Program& program);

// Cleans a typed file name into DOS form with the default extension.
void NormaliseFileName(std::string& name, std::string_view defaultExtension);

}  // namespace torve
