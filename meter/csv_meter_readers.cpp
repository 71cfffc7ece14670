/*
 * Reads interval data from two CSV layouts and hands each interval to its meter as a UTC start and
 * a length in seconds. Both readers first locate their columns in the header, then turn one line
 * at a time into a reading. Local times are resolved against the meter's previous interval, which
 * its clock remembers, so a meter's lines must be handled in file order and each reading must pass
 * through Deliver. Malformed input stops the reading with an exception that names the place, and
 * intervals already delivered stay with their meters.
 */
#include "meter/csv_meter_readers.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <unordered_map>

#include "meter/meter_error.h"

namespace torve::meter {

namespace {

// The smallest value, so that the test in StartInstant for an instant already passed is false
// before a meter's first reading.
constexpr UtcSeconds kNever = std::numeric_limits<UtcSeconds>::min();
constexpr std::size_t kNoColumn = std::numeric_limits<std::size_t>::max();
constexpr std::int64_t kMillionthsToMilli = 1;  // kWh millionths are mWh

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The parameter is an unsigned char because tolower is undefined for negative values, which
  // plain char can give for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Where one meter's clock stands: the local time it reads, and its last interval.
struct MeterClock {
  MeterAccumulator* meter = nullptr;
  std::shared_ptr<const TimeZone> zone;
  bool fixedOffset = false;  // no --tz: the offset of the meter's first reading
  // Both stay at kNever until Deliver records a first reading. Their difference is then the length
  // of the meter's last interval, which LocalLength compares with.
  UtcSeconds lastStart = kNever;
  UtcSeconds lastEnd = kNever;
};

std::string ZoneText(const MeterOptions& options) {
  return options.zoneName.empty() ? "" : " in " + options.zoneName;
}

// The instant a local start time stands for: of the two in a repeated hour,
// the earlier unless the meter has already passed it.
UtcSeconds StartInstant(const TimeZone& zone, std::int64_t local, const MeterClock& clock,
                        const InputPlace& where, const MeterOptions& options) {
  const LocalInstants found = zone.FromLocal(local);
  if (found.count == 0) {
    throw DataProblem(where.Text() + ": local time " + LocalDateTimeText(local) +
                      " does not exist" + ZoneText(options) + " (the hour the clocks skip)");
  }
  // With quarter hours and clocks going back from -04:00 to -05:00 at 02:00, the first 01:00 to
  // 01:45 take the earlier instants and leave lastEnd at 06:00 UTC. The next 01:00 could be 05:00
  // or 06:00 UTC; 05:00 has been passed, so 06:00 is chosen.
  if (found.count == 2 && found.earlier < clock.lastEnd && found.earlier != clock.lastStart) {
    return found.later;
  }
  return found.earlier;
}

// The length of an interval given by local start and end times: the end as
// the first instant after the start it can stand for, or, where that differs
// from the wall clock's difference (an end past a fall change), the one of the
// two that is the meter's interval length.
std::int64_t LocalLength(const TimeZone& zone, std::int64_t localStart, std::int64_t localEnd,
                         UtcSeconds start, const MeterClock& clock) {
  const LocalInstants found = zone.FromLocal(localEnd);
  UtcSeconds end = 0;
  if (found.count == 0) {
    end = zone.FirstAtOrAfterLocal(localEnd);
  } else {
    // An end in the repeated hour has two instants, and one at or before the start cannot be
    // meant. From the second 01:00, at 06:00 UTC, an end of 01:15 skips 05:15 UTC and takes 06:15
    // UTC.
    end = found.earlier > start ? found.earlier : found.later;
  }
  const std::int64_t byInstants = end - start;
  const std::int64_t byWallClock = localEnd - localStart;
  // An interval from the first 01:45 to 02:00 on the fall change spans 75 minutes by instants,
  // since 02:00 comes only after the repeated hour, but 15 by the wall clock. If the last interval
  // was 15 minutes long, 15 is the answer.
  if (byInstants != byWallClock && clock.lastEnd != kNever &&
      byWallClock == clock.lastEnd - clock.lastStart) {
    return byWallClock;
  }
  // A meter's first interval has no predecessor to compare with, so the shorter wall-clock length
  // is taken: the same 01:45 to 02:00 gives 15 minutes here too.
  if (byInstants != byWallClock && clock.lastEnd == kNever && byWallClock < byInstants) {
    return byWallClock;
  }
  return byInstants;
}

// Finds or creates the clock of each meter named in a file, and adds the meter to the set when its
// name first appears. With a zone in the options all clocks share one copy of it; otherwise each
// gets a fixed zone from the offset of its first reading.
class ClockTable {
 public:
  ClockTable(MeterSet& meters, const MeterOptions& options) : meters_(meters) {
    if (options.zone) zone_ = std::make_shared<const TimeZone>(*options.zone);
  }
  // The meter's clock; a meter first seen without --tz takes the offset given.
  MeterClock& Of(std::string_view name, std::optional<std::int64_t> offset,
                 const InputPlace& where) {
    // Consecutive lines often name the same meter, and this saves them the hash lookup and the
    // string built for it. lastName_ is an owned copy because the view given may point into a line
    // that is later replaced.
    if (last_ != nullptr && lastName_ == name) return *last_;
    auto found = clocks_.find(std::string(name));
    if (found == clocks_.end()) {
      MeterClock clock;
      if (zone_) {
        clock.zone = zone_;
      } else if (offset) {
        clock.zone = std::make_shared<const TimeZone>(TimeZone::Fixed(*offset));
        clock.fixedOffset = true;
      } else {
        throw UsageProblem(where.Text() + ": a local time without an offset: give --tz Area/City");
      }
      clock.meter = &meters_.Add(name, clock.zone);
      found = clocks_.emplace(std::string(name), std::move(clock)).first;
    }
    lastName_ = name;
    // The address stays valid while more meters are added, since unordered_map does not move its
    // elements when it rehashes.
    last_ = &found->second;
    return *last_;
  }

 private:
  MeterSet& meters_;
  std::shared_ptr<const TimeZone> zone_;
  std::unordered_map<std::string, MeterClock> clocks_;
  std::string lastName_;
  MeterClock* last_ = nullptr;
};

// Gives the UTC instant of a start or end time. A time with its own offset needs no zone lookup;
// one without goes through the clock's zone. The arguments start and startLocal matter just for an
// end without an offset, which is measured from them.
UtcSeconds InstantOf(const TimestampText& stamp, MeterClock& clock, const InputPlace& where,
                     const MeterOptions& options, bool isEnd, UtcSeconds start,
                     std::int64_t startLocal) {
  if (stamp.offset) {
    // A fixed zone has one offset for all time, so asking for it at instant 0 is enough. With a
    // zone from the options, stamps of one meter may carry different offsets, as they do across a
    // clock change.
    if (clock.fixedOffset && *stamp.offset != clock.zone->OffsetAt(0)) {
      throw UsageProblem(where.Text() + ": the offset " + OffsetText(*stamp.offset) +
                         " differs from the meter's first, " + OffsetText(clock.zone->OffsetAt(0)) +
                         ": give --tz Area/City for a zone with daylight-saving time");
    }
    // East is positive, so the offset is subtracted: 23:45 at -05:00 is 04:45 UTC on the next day.
    return stamp.localSeconds - *stamp.offset;
  }
  return isEnd ? start + LocalLength(*clock.zone, startLocal, stamp.localSeconds, start, clock)
               : StartInstant(*clock.zone, stamp.localSeconds, clock, where, options);
}

void Deliver(MeterClock& clock, const IntervalReading& reading, const InputPlace& where) {
  // The clock moves on only after the meter has taken the reading. StartInstant and LocalLength
  // use these two values for the meter's next line, so they must not be set before the current
  // line is resolved.
  clock.meter->Add(reading, where);
  clock.lastStart = reading.start;
  clock.lastEnd = reading.start + reading.seconds;
}

std::int64_t Energy(std::string_view text, const char* column, const InputPlace& where) {
  std::int64_t value = 0;
  // The parsed value counts millionths of the unit, so "1.5" kWh becomes 1500000 mWh without
  // floating-point rounding.
  if (!ParseMillionths(TrimBlanks(text), value)) {
    throw DataProblem(where.Text() + ": " + column + " '" + std::string(text) +
                      "': a number was expected");
  }
  return value * kMillionthsToMilli;
}

}  // namespace

void ReadGenericCsv(LineReader& lines, MeterSet& meters, const MeterOptions& options) {
  std::vector<std::string_view> fields;
  std::vector<std::string> scratch;
  std::string_view line;
  while (lines.Next(line) && TrimBlanks(line).empty()) {
  }
  if (TrimBlanks(line).empty()) throw DataProblem(lines.Where() + ": no header line");
  SplitFields(line, fields, scratch);
  std::size_t meterColumn = kNoColumn, startColumn = kNoColumn, endColumn = kNoColumn,
              minutesColumn = kNoColumn, kwhColumn = kNoColumn, kvarhColumn = kNoColumn,
              receivedColumn = kNoColumn;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string name = Lower(TrimBlanks(fields[i]));
    std::size_t* column = name == "meter"          ? &meterColumn
                          : name == "start"        ? &startColumn
                          : name == "end"          ? &endColumn
                          : name == "minutes"      ? &minutesColumn
                          : name == "kwh"          ? &kwhColumn
                          : name == "kvarh"        ? &kvarhColumn
                          : name == "received_kwh" ? &receivedColumn
                                                   : nullptr;
    if (column == nullptr) {
      throw DataProblem(lines.Where() + ": unknown column '" + std::string(fields[i]) +
                        "' (meter, start, end or minutes, kwh, kvarh, received_kwh)");
    }
    // A repeated name is refused, as the later column would otherwise silently replace the
    // earlier.
    if (*column != kNoColumn) {
      throw DataProblem(lines.Where() + ": column '" + name + "' given twice");
    }
    *column = i;
  }
  // The two comparisons are equal when end and minutes are both there or both absent, and either
  // case is refused.
  if (meterColumn == kNoColumn || startColumn == kNoColumn || kwhColumn == kNoColumn ||
      (endColumn == kNoColumn) == (minutesColumn == kNoColumn)) {
    throw DataProblem(lines.Where() +
                      ": the header needs meter, start, kwh and one of end or minutes");
  }
  const std::size_t columns = fields.size();
  ClockTable clocks(meters, options);
  IntervalReading reading;
  TimestampText stamp;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    SplitFields(line, fields, scratch);
    if (fields.size() != columns) {
      if (TrimBlanks(line).empty()) continue;
      throw DataProblem(lines.Where() + ": " + std::to_string(fields.size()) +
                        " fields where the header has " + std::to_string(columns));
    }
    const std::string_view kwh = TrimBlanks(fields[kwhColumn]);
    // This comes before the times are parsed, so such a line is not checked further and does not
    // make its meter known.
    if (kwh.empty()) continue;  // no reading for the interval: a gap
    const InputPlace& where = lines;
    if (!ParseTimestamp(TrimBlanks(fields[startColumn]), stamp)) {
      throw DataProblem(where.Text() + ": start '" + std::string(fields[startColumn]) +
                        "': an ISO 8601 time (2026-01-31T23:45:00-05:00) was expected");
    }
    MeterClock& clock = clocks.Of(TrimBlanks(fields[meterColumn]), stamp.offset, where);
    reading.start = InstantOf(stamp, clock, where, options, false, 0, 0);
    // Saved now because stamp is overwritten when the end column is parsed, and the wall-clock
    // length needs both local times.
    const std::int64_t startLocal = stamp.localSeconds;
    if (minutesColumn != kNoColumn) {
      std::int64_t millionths = 0;
      // The minutes are parsed in millionths to tell whole numbers from fractions: "15" gives
      // 15000000 and so 900 seconds, while "15.5" leaves a remainder and is refused, as are zero
      // and negative values.
      if (!ParseMillionths(TrimBlanks(fields[minutesColumn]), millionths) || millionths <= 0 ||
          millionths % 1000000 != 0) {
        throw DataProblem(where.Text() + ": minutes '" + std::string(fields[minutesColumn]) +
                          "': a whole number of minutes was expected");
      }
      reading.seconds = millionths / 1000000 * SECONDS_PER_MINUTE;
    } else {
      if (!ParseTimestamp(TrimBlanks(fields[endColumn]), stamp)) {
        throw DataProblem(where.Text() + ": end '" + std::string(fields[endColumn]) +
                          "': an ISO 8601 time was expected");
      }
      reading.seconds =
          InstantOf(stamp, clock, where, options, true, reading.start, startLocal) - reading.start;
    }
    reading.deliveredMwh = Energy(kwh, "kwh", where);
    // The same reading object serves all lines, so the optional values are cleared, or a line with
    // an empty field would repeat the figure of the line before.
    reading.reactiveMvarh.reset();
    reading.receivedMwh.reset();
    if (kvarhColumn != kNoColumn && !TrimBlanks(fields[kvarhColumn]).empty()) {
      reading.reactiveMvarh = Energy(fields[kvarhColumn], "kvarh", where);
    }
    if (receivedColumn != kNoColumn && !TrimBlanks(fields[receivedColumn]).empty()) {
      reading.receivedMwh = Energy(fields[receivedColumn], "received_kwh", where);
    }
    Deliver(clock, reading, where);
  }
}

void ReadUtilityExport(LineReader& lines, MeterSet& meters, const MeterOptions& options) {
  if (!options.zone) {
    throw UsageProblem(lines.Where() +
                       ": the utility export gives local times: give --tz Area/City");
  }
  std::vector<std::string_view> fields;
  std::vector<std::string> scratch;
  std::string_view line;
  std::string meterName = options.meterName;
  std::string account;
  std::string name;
  bool header = false;
  // Reads the preamble until a line whose first field is "type". That line stays split in fields,
  // and the column search below works on it.
  while (lines.Next(line)) {
    SplitFields(line, fields, scratch);
    const std::string key = Lower(TrimBlanks(fields[0]));
    if (key == "type") {
      header = true;
      break;
    }
    if (fields.size() < 2) continue;
    const std::string value(TrimBlanks(fields[1]));
    if (key == "meter" || key == "meter number") {
      if (meterName.empty()) meterName = value;
    } else if (key == "account number" || key == "account") {
      account = value;
    } else if (key == "name") {
      name = value;
    }
  }
  if (!header) {
    throw DataProblem(lines.Where() + ": no TYPE,DATE,START TIME,END TIME,... header line");
  }
  // The name from the options comes first, then the first meter line that is not empty, then the
  // account, the name and at last a fixed word.
  if (meterName.empty()) meterName = !account.empty() ? account : !name.empty() ? name : "meter";
  std::size_t dateColumn = kNoColumn, startColumn = kNoColumn, endColumn = kNoColumn,
              usageColumn = kNoColumn, exportColumn = kNoColumn;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string column = Lower(TrimBlanks(fields[i]));
    // Claims a column that starts with the prefix and stores its index, or returns false so that
    // the next prefix is tried. A matching column in another unit throws, so figures in Wh or MWh
    // cannot pass as kWh. Columns that match no prefix are ignored.
    const auto energyColumn = [&](std::string_view prefix, std::size_t& where) {
      if (!column.starts_with(prefix)) return false;
      const std::string unit = column.substr(prefix.size());
      if (unit != " (kwh)") {
        throw DataProblem(lines.Where() + ": " + std::string(fields[i]) +
                          ": the energy was expected in kWh, as 'USAGE (kWh)'");
      }
      where = i;
      return true;
    };
    if (column == "date") {
      dateColumn = i;
    } else if (column == "start time") {
      startColumn = i;
    } else if (column == "end time") {
      endColumn = i;
    } else if (energyColumn("usage", usageColumn) || energyColumn("import", usageColumn) ||
               energyColumn("export", exportColumn)) {
    }
  }
  if (dateColumn == kNoColumn || startColumn == kNoColumn || endColumn == kNoColumn ||
      usageColumn == kNoColumn) {
    throw DataProblem(
        lines.Where() +
        ": the header needs DATE, START TIME, END TIME and USAGE (kWh) or IMPORT (kWh)");
  }
  const std::size_t columns = fields.size();
  const auto zone = std::make_shared<const TimeZone>(*options.zone);
  MeterClock clock;
  clock.zone = zone;
  // The export describes one meter, so it is added once before the data and is in the set even
  // when no interval follows.
  clock.meter = &meters.Add(meterName, zone);
  IntervalReading reading;
  while (lines.Next(line)) {
    if (TrimBlanks(line).empty()) continue;
    SplitFields(line, fields, scratch);
    const InputPlace& where = lines;
    // Extra fields at the end are accepted, unlike in the generic layout. Too few are not, because
    // the column indexes from the header could then lie outside the line.
    if (fields.size() < columns) {
      throw DataProblem(where.Text() + ": " + std::to_string(fields.size()) +
                        " fields where the header has " + std::to_string(columns));
    }
    const std::string_view usage = TrimBlanks(fields[usageColumn]);
    if (usage.empty()) continue;
    CivilDate date;
    std::int64_t startSeconds = 0;
    std::int64_t endSeconds = 0;
    if (!ParseDateText(TrimBlanks(fields[dateColumn]), date)) {
      throw DataProblem(where.Text() + ": DATE '" + std::string(fields[dateColumn]) +
                        "': a date (2026-01-31 or 1/31/2026) was expected");
    }
    if (!ParseClockText(TrimBlanks(fields[startColumn]), startSeconds) ||
        !ParseClockText(TrimBlanks(fields[endColumn]), endSeconds)) {
      throw DataProblem(where.Text() +
                        ": START TIME and END TIME must be times like 00:00 and 00:14");
    }
    // The end minute is inclusive: 00:00 to 00:14 is a quarter hour.
    endSeconds += SECONDS_PER_MINUTE;
    // An end not after the start belongs to the next day: 23:30 to 00:29 gives 1800 after the
    // added minute, then 88200, which is 3600 seconds after 84600.
    if (endSeconds <= startSeconds) endSeconds += SECONDS_PER_DAY;
    const std::int64_t day = DaysFromCivil(date) * SECONDS_PER_DAY;
    // The start must be resolved first, since LocalLength picks the end instant relative to it.
    reading.start = StartInstant(*zone, day + startSeconds, clock, where, options);
    reading.seconds =
        LocalLength(*zone, day + startSeconds, day + endSeconds, reading.start, clock);
    reading.deliveredMwh = Energy(usage, "USAGE", where);
    reading.reactiveMvarh.reset();
    reading.receivedMwh.reset();
    if (exportColumn != kNoColumn && !TrimBlanks(fields[exportColumn]).empty()) {
      reading.receivedMwh = Energy(fields[exportColumn], "EXPORT", where);
    }
    Deliver(clock, reading, where);
  }
}

}  // namespace torve::meter
