/*
 * Converts between calendar dates, day counts and local-time or offset texts, using integer
 * arithmetic throughout. Both date conversions count years from March, which puts the leap day at
 * the end of the year, and they share the shift of 719468 days so that one undoes the other.
 * Counts before 1970 are negative, and flooring division keeps them on the right day. The
 * conversions do not check their dates, so a date from input must pass IsValidDate first.
 */
#include "meter/civil_time.h"

#include <cstdio>

namespace torve::meter {

// The era-based conversions of the proleptic Gregorian calendar (each era is
// 400 years of 146,097 days).
std::int64_t DaysFromCivil(const CivilDate& date) {
  const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t monthFromMarch = (date.month + 9) % 12;
  // (153 * m + 2) / 5 is the number of days before month m, counted from March as 0: 31 for April,
  // 61 for May.
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 1970-01-01 is day 135080 of era 4, so 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on an era's final day:
  // 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

int WeekdayOfDays(std::int64_t days) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(FloorMod(days + 4, 7));
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsValidDate(const CivilDate& date) {
  // The month is tested first because DaysInMonth uses it as a table index.
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

std::string DateText(const CivilDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string LocalDateTimeText(std::int64_t localSeconds) {
  const std::int64_t days = FloorDiv(localSeconds, SECONDS_PER_DAY);
  const std::int64_t second = localSeconds - days * SECONDS_PER_DAY;
  char text[16];
  std::snprintf(text, sizeof text, "T%02d:%02d", static_cast<int>(second / SECONDS_PER_HOUR),
                static_cast<int>(second % SECONDS_PER_HOUR / SECONDS_PER_MINUTE));
  return DateText(CivilFromDays(days)) + text;
}

std::string OffsetText(std::int64_t offsetSeconds) {
  const char sign = offsetSeconds < 0 ? '-' : '+';
  // The sign is kept apart from the hours, which are 0 for offsets under an hour: -1800 gives
  // "-00:30".
  const std::int64_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d:%02d", sign,
                static_cast<int>(magnitude / SECONDS_PER_HOUR),
                static_cast<int>(magnitude % SECONDS_PER_HOUR / SECONDS_PER_MINUTE));
  return text;
}

}  // namespace torve::meter
