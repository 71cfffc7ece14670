#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "state/constants.h"

namespace torve {

// The longest fuel cost recovery name the program keeps.
inline constexpr std::size_t FCR_NAME_LENGTH = 6;

struct ProgramSettings {
  std::int16_t calcMethod = METHOD_STANDARD;
  std::int16_t monitorType = 0;  // MONITOR_COLOUR; anything else monochrome
  std::int16_t printerPort = 0;  // PRINT_TO_LPT1..PRINT_TO_LPT3
  std::int16_t leftMargin = 0;
  std::string fcrName;                // at most FCR_NAME_LENGTH characters
  double fcrRate = 0;                 // dollars per kWh
  std::int16_t printDestination = 0;  // a printer port, PRINT_TO_FILE or PRINT_TO_PDF
  std::string printFileName = "TEMP.PRN";
  std::string pdfFileName = "TEMP.PDF";
};

}  // namespace torve
