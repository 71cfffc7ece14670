#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/program.h"

namespace torve {

inline constexpr std::string_view DEFAULTS_FILE_NAME = "DEFAULT.DAT";

// What DEFAULT.DAT stores.
struct StoredDefaults {
  std::int16_t calcMethod = 0;
  std::int16_t monitorType = 0;
  std::int16_t printerPort = 0;
  std::int16_t leftMargin = 0;
  std::string customerName;  // cut to the worksheet's 21 characters
};

// DEFAULT.DAT's values read from its bytes, or from the file in a directory,
// without a terminal. A short or damaged file raises error 62.
StoredDefaults ParseStoredDefaults(const std::string& contents);
StoredDefaults ReadStoredDefaults(const DosFileSystem& files);

// DEFAULT.DAT: calcMethod, monitorType, printerPort, leftMargin, customerName.
void ReadDefaults(Program& program);
void WriteDefaults(Program& program);

// The file's bytes for the current values, and the reading of such bytes.
std::string DefaultsFileText(const Program& program);
void ParseDefaults(Program& program, const std::string& contents);

}  // namespace torve
