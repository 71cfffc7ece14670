#include <gtest/gtest.h>

#include <functional>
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

}  // namespace
}  // namespace torve::meter
