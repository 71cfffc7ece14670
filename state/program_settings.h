#pragma once

#include <cstdint>
#include <string>

#include "state/constants.h"

namespace torve {

struct ProgramSettings {
  std::int16_t calcMethod = METHOD_STANDARD;
  std::int16_t monitorType = 0;  // MONITOR_COLOUR; anything else monochrome
  std::int16_t printerPort = 0;  // PRINT_TO_LPT1..PRINT_TO_LPT3
  std::int16_t leftMargin = 0;
  std::string fcrName;                // at most 6 characters
  double fcrRate = 0;                 // dollars per kWh
  std::int16_t printDestination = 0;  // a printer port, or PRINT_TO_FILE
  std::string printFileName = "TEMP.PRN";
};

}  // namespace torve
