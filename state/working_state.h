#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/key_codes.h"

namespace torve {

struct WorkingState {
  std::int16_t currentField = 0;  // 0 only before the first field is entered
  KeyCode lastKey = 0;
  std::int16_t minAllowedRate = 1;
  std::int16_t maxAllowedRate = 1;
  std::string versionText = "1.01";
  std::array<std::string, 11> rateNames{"", "Small", "Medium", "Large", "HLF"};
  std::int32_t startTime = 0;
  std::string fatalErrorFlag;
  std::string minimumBillFlag;
  float hoursUse = 0;

  // The print menu, the report and the help pages.
  std::string servicePeriod;
  std::string leftMarginText;
  std::string printDevice;
  std::array<std::string, 26> capturedRows{};
  std::array<std::string, 51> helpLines{};
};

// The attribute bytes that the colour roles keep for direct video writes.
struct ScreenAttributes {
  std::uint8_t labelAttribute = 15;
  std::uint8_t amountAttribute = 7;
  std::uint8_t valueAttribute = 7;
};

}  // namespace torve
