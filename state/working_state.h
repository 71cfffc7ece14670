#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/video_memory.h"
#include "state/bill_inputs.h"
#include "state/constants.h"
#include "state/key_codes.h"
#include "state/rate_data.h"

namespace torve {

// A bill panel row as it was last drawn: what it was drawn from and the cells
// it left, so that a row whose values did not change is not drawn again.
struct PanelRowMemo {
  std::string drawnFrom;
  std::array<Cell, kScreenColumns> cells{};
  bool valid = false;
};

struct WorkingState {
  std::int16_t currentField = 0;  // 0 only before the first field is entered
  KeyCode lastKey = 0;
  std::int16_t minAllowedRate = RATE_SMALL;
  std::int16_t maxAllowedRate = RATE_SMALL;
  std::string versionText = "1.01";
  RateNames rateNames{"", "Small", "Medium", "Large", "HLF"};
  std::int32_t startTime = 0;
  std::string fatalErrorFlag;    // "YES" or "NO"; see FatalErrorOn
  std::string fatalErrorReport;  // what stderr is told of the error that ends the program
  std::string minimumBillFlag;   // "ON" or "OFF"; see MinimumBillOn
  float hoursUse = 0;

  // The inputs and fuel rate of the last bill shown whole: what the worksheet
  // goes back to when a change makes the bill overflow.
  BillInputs soundInputs;
  double soundFcrRate = 0;
  bool soundBillShown = false;

  // The bill panels' rows 10 to 25, by row number.
  std::array<PanelRowMemo, kScreenRows + 1> panelRows{};

  // The print menu, the report and the help pages.
  std::string servicePeriod;
  std::string leftMarginText;
  std::string printDevice;
  std::array<std::string, 26> capturedRows{};
  std::array<std::string, 51> helpLines{};
};

// The texts that the flags of WorkingState hold. Code reads and sets the flags
// only through the helpers below.
inline constexpr std::string_view FLAG_ON = "ON";
inline constexpr std::string_view FLAG_OFF = "OFF";
inline constexpr std::string_view FLAG_YES = "YES";
inline constexpr std::string_view FLAG_NO = "NO";

// True while the minimum bill is in force.
inline bool MinimumBillOn(const WorkingState& state) {
  return state.minimumBillFlag == FLAG_ON;
}
inline void SetMinimumBillOn(WorkingState& state, bool on) {
  state.minimumBillFlag = on ? FLAG_ON : FLAG_OFF;
}

// True once an error has been met that ends the program.
inline bool FatalErrorOn(const WorkingState& state) {
  return state.fatalErrorFlag == FLAG_YES;
}
inline void SetFatalErrorOn(WorkingState& state, bool on) {
  state.fatalErrorFlag = on ? FLAG_YES : FLAG_NO;
}

// The attribute bytes that the colour roles keep for direct video writes.
struct ScreenAttributes {
  std::uint8_t labelAttribute = 15;
  std::uint8_t amountAttribute = 7;
  std::uint8_t valueAttribute = 7;
};

}  // namespace torve
