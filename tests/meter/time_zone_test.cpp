/*
 * Checks the calendar arithmetic and the time zones that meter readings rely on, at the instants
 * where mistakes show: leap days, the edges of daylight saving changes, and the hours a change
 * skips or repeats. Zones come from the database by name or from a rule, and the two sources are
 * compared with each other. Expected instants are written in UTC through one helper.
 */
#include "meter/time_zone.h"

#include <gtest/gtest.h>

#include "meter/meter_error.h"

namespace torve::meter {
namespace {

// Plain arithmetic with no zone involved, so the tests also use it to write a local wall clock
// time as seconds.
UtcSeconds Utc(int year, int month, int day, int hour, int minute = 0) {
  return DaysFromCivil({year, month, day}) * SECONDS_PER_DAY + hour * SECONDS_PER_HOUR +
         minute * SECONDS_PER_MINUTE;
}

TEST(CivilTime, DaysRoundTripAcrossLeapDaysAndCenturies) {
  // 2000 is a leap year while 1900 and 2100 are not, so the century rule is covered in both
  // directions.
  for (const CivilDate date : {CivilDate{1970, 1, 1}, CivilDate{2024, 2, 29}, CivilDate{2000, 3, 1},
                               CivilDate{1900, 2, 28}, CivilDate{2100, 12, 31}}) {
    SCOPED_TRACE(DateText(date));
    const CivilDate back = CivilFromDays(DaysFromCivil(date));
    EXPECT_EQ(DateText(back), DateText(date));
  }
  EXPECT_EQ(DaysFromCivil({2024, 3, 1}) - DaysFromCivil({2024, 2, 28}), 2);
  EXPECT_EQ(WeekdayOfDays(DaysFromCivil({2026, 3, 8})), 0);  // a Sunday
}

// The zones' changes in 2026 as the database and the POSIX rules give them.
struct ZoneCase {
  // The instant before is one minute ahead of the change and the instant after is the change
  // itself, so the new offset has to apply from its very first second.
  const char* zone;
  UtcSeconds before;
  std::int64_t offsetBefore;
  UtcSeconds after;
  std::int64_t offsetAfter;
};

TEST(TimeZone, NamedZonesChangeAtTheirDaylightSavingInstants) {
  const ZoneCase cases[] = {
      // New York: 2026-03-08 02:00 EST is 07:00 UTC; 2026-11-01 02:00 EDT is 06:00 UTC.
      {"America/New_York", Utc(2026, 3, 8, 6, 59), -5 * 3600, Utc(2026, 3, 8, 7), -4 * 3600},
      {"America/New_York", Utc(2026, 11, 1, 5, 59), -4 * 3600, Utc(2026, 11, 1, 6), -5 * 3600},
      // Berlin: the last Sundays of March and October at 01:00 UTC.
      {"Europe/Berlin", Utc(2026, 3, 29, 0, 59), 3600, Utc(2026, 3, 29, 1), 7200},
      {"Europe/Berlin", Utc(2026, 10, 25, 0, 59), 7200, Utc(2026, 10, 25, 1), 3600},
      // Past the file's last change, from its POSIX rule.
      {"America/New_York", Utc(2040, 3, 11, 6, 59), -5 * 3600, Utc(2040, 3, 11, 7), -4 * 3600},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.zone);
    const TimeZone zone = TimeZone::Named(c.zone);
    EXPECT_EQ(zone.OffsetAt(c.before), c.offsetBefore);
    EXPECT_EQ(zone.OffsetAt(c.after), c.offsetAfter);
  }
}

TEST(TimeZone, EspiStyleRulesGiveTheSameChangesAsTheDatabase) {
  // US rules: second Sunday of March 02:00 standard, first Sunday of November 02:00 daylight.
  DaylightRule rule;
  // Offsets are seconds to add to UTC, so they are negative west of Greenwich.
  rule.standardOffset = -5 * 3600;
  rule.daylightOffset = -4 * 3600;
  // The last value is the wall clock time in force before the change: 02:00 at -5 hours is 07:00
  // UTC in March, and 02:00 at -4 hours is 06:00 UTC in November.
  rule.start = {ChangeDay::Kind::kNthWeekday, 3, 0, 0, 2, 2 * 3600};
  rule.end = {ChangeDay::Kind::kNthWeekday, 11, 0, 0, 1, 2 * 3600};
  const TimeZone fromRule = TimeZone::FromRule(rule);
  const TimeZone named = TimeZone::Named("America/New_York");
  // Half-hour steps land exactly on the changes, which fall on full hours. ASSERT stops at the
  // first difference instead of reporting thousands.
  for (UtcSeconds t = Utc(2025, 1, 1, 0); t < Utc(2028, 1, 1, 0); t += 1800) {
    ASSERT_EQ(fromRule.OffsetAt(t), named.OffsetAt(t)) << t;
  }
}

TEST(TimeZone, LocalTimesInTheSkippedAndTheRepeatedHour) {
  const TimeZone zone = TimeZone::Named("America/New_York");
  const std::int64_t local130 = Utc(2026, 11, 1, 1, 30);  // wall clock as seconds
  // 01:30 comes once at -4 hours, 05:30 UTC, and again at -5 hours, 06:30 UTC.
  const LocalInstants repeated = zone.FromLocal(local130);
  EXPECT_EQ(repeated.count, 2);
  EXPECT_EQ(repeated.earlier, Utc(2026, 11, 1, 5, 30));
  EXPECT_EQ(repeated.later, Utc(2026, 11, 1, 6, 30));
  const std::int64_t local230 = Utc(2026, 3, 8, 2, 30);
  EXPECT_EQ(zone.FromLocal(local230).count, 0);
  // The clock jumps from 02:00 to 03:00 at 07:00 UTC, so that is the first instant whose local
  // time is not before 02:30.
  EXPECT_EQ(zone.FirstAtOrAfterLocal(local230), Utc(2026, 3, 8, 7));
}

TEST(TimeZone, PosixRulesOfEveryFormTheDatabaseWrites) {
  // POSIX counts offsets westward, so the 5 in EST5 becomes -5 hours and the -1 in CET-1 would
  // become +1.
  const auto us = TimeZone::ParsePosixRule("EST5EDT,M3.2.0,M11.1.0");
  ASSERT_TRUE(us && us->daylightOffset);
  EXPECT_EQ(us->standardOffset, -5 * 3600);
  EXPECT_EQ(*us->daylightOffset, -4 * 3600);
  const auto eu = TimeZone::ParsePosixRule("CET-1CEST,M3.5.0,M10.5.0/3");
  ASSERT_TRUE(eu);
  // "/3" sets the hour of the change, and week 5 means the last such weekday of the month, not a
  // fifth one.
  EXPECT_EQ(eu->end.secondsOfDay, 3 * 3600);
  EXPECT_EQ(eu->end.kind, ChangeDay::Kind::kLastWeekday);
  const auto india = TimeZone::ParsePosixRule("IST-5:30");
  ASSERT_TRUE(india);
  EXPECT_EQ(india->standardOffset, 5 * 3600 + 1800);
  EXPECT_FALSE(india->daylightOffset);
  EXPECT_TRUE(TimeZone::ParsePosixRule("<-03>3"));
  // A daylight name without change dates is refused, and so are dates given as J day numbers.
  EXPECT_FALSE(TimeZone::ParsePosixRule("EST5EDT"));
  EXPECT_FALSE(TimeZone::ParsePosixRule("EST5EDT,J60,J300"));
}

TEST(TimeZone, NamesOutsideTheDatabaseAreRefused) {
  for (const char* name :
       {"Mars/Olympus", "../../etc/passwd", "/etc/localtime", "", "America//X"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(TimeZone::Named(name), MeterError);
  }
  // The right first four bytes are not enough; the rest has to be readable as well.
  EXPECT_THROW(TimeZone::FromTzif("TZif2garbage", "X"), MeterError);
}

}  // namespace
}  // namespace torve::meter
