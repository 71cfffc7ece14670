#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "meter/meter_error.h"
#include "meter/meter_reader.h"

namespace torve::meter {
namespace {

constexpr std::int64_t kMilliwattsPerKw = 1000000;

// A generic CSV of one meter: one interval a line from start (UTC), every
// interval given its kWh by value(i); empty kWh texts leave a gap.
std::string IntervalCsv(UtcSeconds start, int minutes, int count,
                        const std::function<std::string(int)>& value) {
  std::string text = "meter,start,minutes,kwh\n";
  for (int i = 0; i < count; ++i) {
    const UtcSeconds at = start + static_cast<std::int64_t>(i) * minutes * SECONDS_PER_MINUTE;
    text +=
        "M," + LocalDateTimeText(at) + ":00Z," + std::to_string(minutes) + "," + value(i) + "\n";
  }
  return text;
}

std::vector<DeterminantRow> Read(const std::string& text, const MeterOptions& options) {
  std::istringstream in(text);
  return ReadMeterData(in, "test.csv", options);
}

UtcSeconds Utc(int year, int month, int day, int hour = 0, int minute = 0) {
  return DaysFromCivil({year, month, day}) * SECONDS_PER_DAY + hour * SECONDS_PER_HOUR +
         minute * SECONDS_PER_MINUTE;
}

MeterOptions InZone(const char* zone) {
  MeterOptions options;
  options.zone = TimeZone::Named(zone);
  options.zoneName = zone;
  return options;
}

// Hand-worked: an hour of 5-minute readings of 1 kWh, with 3 kWh at 10:10,
// 10:15 and 10:20 UTC. The 15-minute blocks hold 1+1+3 and 3+3+1 kWh (20
// and 28 kW); the window sliding by 5 minutes finds 3+3+3 kWh (36 kW).
TEST(MeterDeterminants, APeakThatStraddlesTwoBlocksBlockAgainstRolling) {
  const auto value = [](int i) {
    const int minute = (i % 12) * 5;
    return (i / 12 == 10 && minute >= 10 && minute <= 20) ? std::string("3") : std::string("1");
  };
  const std::string csv = IntervalCsv(Utc(2026, 6, 1), 5, 30 * 288, value);
  struct Case {
    const char* name;
    bool rolling;
    std::int64_t peakKw;
    const char* peakStart;
  };
  for (const Case c : {Case{"block", false, 28, "2026-06-01T10:15+00:00"},
                       Case{"rolling", true, 36, "2026-06-01T10:10+00:00"}}) {
    SCOPED_TRACE(c.name);
    MeterOptions options = InZone("UTC");
    options.rolling = c.rolling;
    const std::vector<DeterminantRow> rows = Read(csv, options);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].refused) << rows[0].message;
    EXPECT_EQ(rows[0].peakMilliwatts, c.peakKw * kMilliwattsPerKw);
    EXPECT_EQ(rows[0].demandKw, c.peakKw);
    EXPECT_EQ(rows[0].peakStart, c.peakStart);
    EXPECT_EQ(rows[0].energyKwh, 30 * 288 + 6);
    EXPECT_EQ(rows[0].hours, 720);
  }
}

// Hand-worked: November 2026 in New York has 30 x 24 + 1 = 721 hours; the second 01:15
// (EST, 06:15 UTC) holds the month's one reading of 10 kWh: 40 kW, and it is
// not a duplicate of the first 01:15 (EDT, 05:15 UTC).
TEST(MeterDeterminants, APeakInTheRepeatedHourOfTheFallChange) {
  const UtcSeconds start = Utc(2026, 11, 1, 4);  // local midnight, EDT
  const int count = 721 * 4;
  const auto value = [&](int i) {
    return start + i * 900 == Utc(2026, 11, 1, 6, 15) ? std::string("10") : std::string("0.5");
  };
  const std::vector<DeterminantRow> rows =
      Read(IntervalCsv(start, 15, count, value), InZone("America/New_York"));
  ASSERT_EQ(rows.size(), 1u);
  const DeterminantRow& row = rows[0];
  EXPECT_EQ(row.period, "2026-11");
  EXPECT_EQ(row.hours, 721);
  EXPECT_EQ(row.intervalsExpected, count);
  EXPECT_EQ(row.intervalsPresent, count);
  EXPECT_EQ(row.duplicatesEqual + row.duplicatesConflicting + row.gaps, 0);
  EXPECT_FALSE(row.refused) << row.message;
  EXPECT_EQ(row.demandKw, 40);
  EXPECT_EQ(row.peakStart, "2026-11-01T01:15-05:00");
}

// The spring month has 743 hours, and October in Berlin 745; the skipped hour is no gap.
TEST(MeterDeterminants, TheSkippedHourOfTheSpringChangeIsNoGap) {
  const UtcSeconds start = Utc(2026, 3, 1, 5);
  const int count = 743 * 4;
  const std::vector<DeterminantRow> rows =
      Read(IntervalCsv(start, 15, count, [](int) { return std::string("1"); }),
           InZone("America/New_York"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].hours, 743);
  EXPECT_EQ(rows[0].gaps, 0);
  EXPECT_EQ(rows[0].CoverageText(), "100.00");
}

// Hand-worked: cycles read on 2026-01-15, 2026-02-14 and 2026-03-16 in New
// York hold 30 and 30 days (720 hours each, the second across no change);
// hourly data from 2026-01-10 to the end of 2026-03-19 puts 5 days before
// the first cycle and 4 after the last outside every period.
TEST(MeterDeterminants, BillingCyclesThatDoNotFollowMonths) {
  MeterOptions options = InZone("America/New_York");
  options.demandWindowMinutes = 60;
  options.cycles = std::make_shared<const BillingCycles>(
      ParseBillingCycles("read_date\n2026-01-15\n2026-02-14\n2026-03-16\n", "cycles.txt"));
  const UtcSeconds start = Utc(2026, 1, 10, 5);  // local midnight, EST
  const int hours = 69 * 24;  // to 2026-03-20, one hour less for the spring change
  const auto value = [&](int i) {
    return start + i * 3600 == Utc(2026, 2, 20, 17) ? std::string("90") : std::string("2");
  };
  const std::vector<DeterminantRow> rows = Read(IntervalCsv(start, 60, hours - 1, value), options);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].period, "2026-01-15/2026-02-14");
  EXPECT_EQ(rows[0].hours, 720);
  EXPECT_EQ(rows[0].energyKwh, 720 * 2);
  EXPECT_EQ(rows[0].demandKw, 2);
  EXPECT_EQ(rows[1].period, "2026-02-14/2026-03-16");
  EXPECT_EQ(rows[1].hours, 719);  // 2026-03-08 is 23 hours long
  EXPECT_EQ(rows[1].demandKw, 90);
  EXPECT_EQ(rows[1].peakStart, "2026-02-20T12:00-05:00");
  EXPECT_EQ(rows[1].energyKwh, 718 * 2 + 90);
  EXPECT_EQ(rows[0].outsideReadings, 5 * 24 + 4 * 24);
  for (const DeterminantRow& row : rows) EXPECT_FALSE(row.refused) << row.message;
}

// Duplicates, gaps and refusals: an equal duplicate counts once, a
// conflicting one is not billed, and a period short of --min-coverage is refused.
TEST(MeterDeterminants, DuplicatesAndGapsAreCountedAndShortPeriodsRefused) {
  std::string csv = IntervalCsv(Utc(2026, 4, 1), 60, 30 * 24, [](int i) {
    return i == 100 || i == 101 ? std::string() : std::string("1");
  });
  csv += "M,2026-04-10T00:00:00Z,60,1\n";  // out of order: refused as a whole
  MeterOptions options = InZone("UTC");
  options.demandWindowMinutes = 60;
  EXPECT_THROW(Read(csv, options), MeterError);

  std::string text = "meter,start,minutes,kwh\n";
  for (int i = 0; i < 30 * 24; ++i) {
    if (i == 100 || i == 101) continue;
    const std::string line = "M," + LocalDateTimeText(Utc(2026, 4, 1) + i * 3600) + ":00Z,60,1\n";
    text += line;
    if (i == 200) text += line;  // equal
    if (i == 300)
      text += "M," + LocalDateTimeText(Utc(2026, 4, 1) + i * 3600) + ":00Z,60,5\n";  // conflicting
  }
  const std::vector<DeterminantRow> refused = Read(text, options);
  ASSERT_EQ(refused.size(), 1u);
  const DeterminantRow& row = refused[0];
  EXPECT_EQ(row.intervalsExpected, 720);
  EXPECT_EQ(row.intervalsPresent, 717);
  EXPECT_EQ(row.gaps, 1);
  EXPECT_EQ(row.gapList, "2026-04-05T04:00+00:00/2026-04-05T06:00+00:00");
  EXPECT_EQ(row.duplicatesEqual, 1);
  EXPECT_EQ(row.duplicatesConflicting, 1);
  EXPECT_EQ(row.CoverageText(), "99.58");
  EXPECT_TRUE(row.refused);
  EXPECT_EQ(row.message,
            "coverage 99.58 % is below the minimum 100 %: 3 of 720 intervals not usable");

  options.minCoveragePercent = 99.5;
  const std::vector<DeterminantRow> billed = Read(text, options);
  ASSERT_EQ(billed.size(), 1u);
  EXPECT_FALSE(billed[0].refused);
  EXPECT_EQ(billed[0].energyKwh, 717);
}

// Data coarser than the window is refused for it, never interpolated.
TEST(MeterDeterminants, DataCoarserThanTheWindowIsRefused) {
  MeterOptions options = InZone("UTC");
  const std::vector<DeterminantRow> rows = Read(
      IntervalCsv(Utc(2026, 4, 1), 30, 30 * 48, [](int) { return std::string("1"); }), options);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].refused);
  EXPECT_EQ(rows[0].message,
            "the readings are 30-minute intervals, coarser than the 15-minute demand window "
            "(never interpolated)");
}

}  // namespace
}  // namespace torve::meter
