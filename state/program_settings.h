#pragma once

#include <cstdint>
#include <string>

namespace torve {

struct ProgramSettings {
  std::int16_t calcMethod = 1;  // 1 standard, 2 shortcut
  std::int16_t monitorType = 0;  // 1 colour; anything else monochrome
  std::int16_t printerPort = 0;  // 1..3 for LPT1..LPT3
  std::int16_t leftMargin = 0;
  std::string fcrName;  // at most 6 characters
  double fcrRate = 0;   // dollars per kWh
  std::int16_t printDestination = 0;  // 1..3 LPT1..LPT3, 4 a file
  std::string printFileName = "TEMP.PRN";
};

}  // namespace torve
