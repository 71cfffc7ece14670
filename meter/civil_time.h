#pragma once

#include <cstdint>
#include <string>

namespace torve::meter {

// Seconds since 1970-01-01 00:00 UTC (POSIX time, no leap seconds).
using UtcSeconds = std::int64_t;

inline constexpr std::int64_t SECONDS_PER_MINUTE = 60;
inline constexpr std::int64_t SECONDS_PER_HOUR = 3600;
inline constexpr std::int64_t SECONDS_PER_DAY = 86400;

// A date of the proleptic Gregorian calendar.
struct CivilDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
};

// Days since 1970-01-01 of a date, and back.
std::int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(std::int64_t days);
// 0 Sunday to 6 Saturday.
int WeekdayOfDays(std::int64_t days);
int DaysInMonth(int year, int month);
bool IsValidDate(const CivilDate& date);

// Whole-number division rounding towards minus infinity, and its remainder.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
constexpr std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
  return a - FloorDiv(a, b) * b;
}

// "2026-03-08", "2026-03-08T02:00": local seconds (seconds of a wall clock
// counted as if it were UTC) as text.
std::string DateText(const CivilDate& date);
std::string LocalDateTimeText(std::int64_t localSeconds);
// "+01:00", "-05:00".
std::string OffsetText(std::int64_t offsetSeconds);

}  // namespace torve::meter
