#pragma once

#include <string>

#include "state/program.h"

namespace torve {

// DEFAULT.DAT: calcMethod, monitorType, printerPort, leftMargin, customerName.
void ReadDefaults(Program& program);
void WriteDefaults(Program& program);

// The file's bytes for the current values, and the reading of such bytes.
std::string DefaultsFileText(const Program& program);
void ParseDefaults(Program& program, const std::string& contents);

}  // namespace torve
