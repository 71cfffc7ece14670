#pragma once

#include <cstddef>
#include <cstdint>

// The numbers that the program-wide records hold for rates, calculation
// methods, print destinations and monitor types, each named once here.
//
// Naming rule for constants: a constant that more than one file uses is a
// named value of the system and is written in UPPER_SNAKE_CASE, grouped by
// what it names (RATE_..., METHOD_..., KEY_..., ROLE_...) in the one header
// that owns it; a constant that only one file uses lives in that file's
// unnamed namespace as kCamelCase. platform/ describes the machine rather
// than the system and keeps kCamelCase for its constants, as do enumerators
// (kErrorOverflow). A number that one of these headers names is never
// written bare, nor given a second name elsewhere.

namespace torve {

// BillInputs::selectedRate, and the first index of the rate table and of the
// per-rate lists of RateData.
inline constexpr std::int16_t RATE_SMALL = 1;
inline constexpr std::int16_t RATE_MEDIUM = 2;
inline constexpr std::int16_t RATE_LARGE = 3;
inline constexpr std::int16_t RATE_HLF = 4;  // the hours-in-month rate

// The size of a list indexed by rate number, RATE_SMALL to RATE_HLF (index 0
// unused).
inline constexpr std::size_t RATE_LIST_SIZE = RATE_HLF + 1;

// ProgramSettings::calcMethod.
inline constexpr std::int16_t METHOD_STANDARD = 1;
inline constexpr std::int16_t METHOD_SHORTCUT = 2;

// ProgramSettings::printerPort (1..3) and ProgramSettings::printDestination
// (1..4): a port number is also the destination of that port.
inline constexpr std::int16_t PRINT_TO_LPT1 = 1;
inline constexpr std::int16_t PRINT_TO_LPT3 = 3;
inline constexpr std::int16_t PRINT_TO_FILE = 4;
inline constexpr std::int16_t PRINT_TO_PDF = 5;  // the report as a PDF document

// ProgramSettings::monitorType: colour; any other value means monochrome.
inline constexpr std::int16_t MONITOR_COLOUR = 1;
inline constexpr std::int16_t MONITOR_MONOCHROME = 2;

// Limits of the worksheet inputs: a smaller billing demand is raised to the
// least, a longer month is cut to the most hours.
inline constexpr std::int32_t LEAST_BILLING_DEMAND_KW = 5;
inline constexpr std::int16_t MOST_HOURS_IN_MONTH = 1500;

// A 31-day month at full demand: the most hours use that the break-even
// search, the cheapest-rate map and the charts reach.
inline constexpr std::int32_t HOURS_IN_LONGEST_MONTH = 744;

inline constexpr bool IsPrinterPort(std::int16_t value) {
  return value >= PRINT_TO_LPT1 && value <= PRINT_TO_LPT3;
}

// The destinations that write a file, each under its own name.
inline constexpr bool WritesAFile(std::int16_t destination) {
  return destination == PRINT_TO_FILE || destination == PRINT_TO_PDF;
}

}  // namespace torve
