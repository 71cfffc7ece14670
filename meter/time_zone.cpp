/*
 * Finds the UTC offset in force at an instant, and the instants that a local time names. A zone is
 * a fixed offset, a daylight rule, or a table of changes read from a TZif file, whose footer may
 * add a rule for the time after the last change. Named loads the file and FromTzif fills the table
 * and the rule. SpanAt then answers from the table, the rule or the initial offset, and the
 * conversions from local time test their guesses against the offset in force.
 */
#include "meter/time_zone.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <limits>

#include "meter/meter_error.h"

namespace torve::meter {

namespace {

// The open ends of a span that has no change before or after it. Arithmetic on them can overflow.
constexpr UtcSeconds kDawn = std::numeric_limits<UtcSeconds>::min();
constexpr UtcSeconds kDoom = std::numeric_limits<UtcSeconds>::max();
constexpr const char* kZoneDirectory = "/usr/share/zoneinfo/";
constexpr std::size_t kMostZoneFileBytes = 1 << 20;
constexpr std::int64_t kDefaultChangeSeconds = 2 * SECONDS_PER_HOUR;

// Gives the day of the change in the given year, in the day count of DaysFromCivil. Adding 7
// before the remainder keeps the distance to the wanted weekday within 0 to 6.
std::int64_t DayOf(const ChangeDay& change, int year) {
  const int lastDay = DaysInMonth(year, change.month);
  switch (change.kind) {
    case ChangeDay::Kind::kDayOfMonth:
      // A day past the month's end becomes its last day: 31 in April gives the 30th.
      return DaysFromCivil({year, change.month, std::min(change.day, lastDay)});
    case ChangeDay::Kind::kWeekdayOnOrAfter: {
      const std::int64_t from = DaysFromCivil({year, change.month, std::min(change.day, lastDay)});
      return from + (change.weekday - WeekdayOfDays(from) + 7) % 7;
    }
    case ChangeDay::Kind::kNthWeekday: {
      const std::int64_t first = DaysFromCivil({year, change.month, 1});
      // The second Sunday of March 2026: the 1st is a Sunday, so 0 days on, plus 7, gives the 8th.
      return first + (change.weekday - WeekdayOfDays(first) + 7) % 7 + 7 * (change.nth - 1);
    }
    case ChangeDay::Kind::kLastWeekday: {
      const std::int64_t last = DaysFromCivil({year, change.month, lastDay});
      // Steps back from the month's last day: 31 October 2026 is a Saturday, so its last Sunday is
      // 6 days earlier, the 25th.
      return last - (WeekdayOfDays(last) - change.weekday + 7) % 7;
    }
  }
  return 0;
}

// Reads big-endian whole numbers from a TZif file's bytes.
class TzifBytes {
 public:
  // Neither the bytes nor the name is copied, so both must outlive this reader.
  TzifBytes(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}
  std::int64_t Signed(std::size_t size) {
    Need(size);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      value = value << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
    }
    at_ += size;
    // Fills the upper bits of a negative narrower number with ones: the four bytes FF FF B9 B0
    // become -18000. Eight bytes need no filling, and a shift by 64 would be undefined.
    if (size < 8 && (value >> (size * 8 - 1)) != 0) value |= ~std::uint64_t{0} << (size * 8);
    return static_cast<std::int64_t>(value);
  }
  std::uint32_t Count() {
    const std::int64_t value = Signed(4);
    // The limit keeps the sizes that FromTzif adds up from these counts within 32 bits, and its
    // vectors small.
    if (value < 0 || value > 1 << 20) Damaged();
    return static_cast<std::uint32_t>(value & 0xffffffff);
  }
  void Skip(std::size_t size) {
    Need(size);
    at_ += size;
  }
  std::string_view Rest() const { return bytes_.substr(at_); }
  std::string_view Take(std::size_t size) {
    Need(size);
    const std::string_view taken = bytes_.substr(at_, size);
    at_ += size;
    return taken;
  }
  [[noreturn]] void Damaged() const {
    throw UsageProblem("time zone " + name_ + ": the zone file is damaged");
  }

 private:
  void Need(std::size_t size) const {
    // at_ never passes the end, so this subtraction cannot wrap, as at_ + size could.
    if (bytes_.size() - at_ < size) Damaged();
  }
  std::string_view bytes_;
  const std::string& name_;
  std::size_t at_ = 0;
};

struct TzifCounts {
  std::uint32_t isUt, isStd, leap, time, type, chars;
};

// Leaves the reader at the first byte of the data block. The counts must be read in this order,
// which is the file's.
TzifCounts ReadTzifHeader(TzifBytes& in, int& version) {
  if (in.Take(4) != "TZif") in.Damaged();
  const char v = in.Take(1)[0];
  version = v == 0 ? 1 : v - '0';
  in.Skip(15);
  TzifCounts counts{};
  counts.isUt = in.Count();
  counts.isStd = in.Count();
  counts.leap = in.Count();
  counts.time = in.Count();
  counts.type = in.Count();
  counts.chars = in.Count();
  // FromTzif takes the first type as the offset before all changes, so there must be one.
  if (counts.type == 0) in.Damaged();
  return counts;
}

// A POSIX TZ text reader: names, offsets and change days.
class PosixRuleText {
 public:
  explicit PosixRuleText(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ == text_.size(); }
  // Moves on only when the character matches, so it also serves to test for optional parts. The
  // larger readers do not step back after a failure.
  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Passes over the name without keeping it. The form in angle brackets may hold digits and signs,
  // as in "<-03>3"; a bare name needs three letters.
  bool Name() {
    if (Take('<')) {
      const std::size_t close = text_.find('>', at_);
      if (close == std::string_view::npos) return false;
      at_ = close + 1;
      return true;
    }
    const std::size_t start = at_;
    while (at_ < text_.size() && IsLetter(text_[at_])) ++at_;
    return at_ - start >= 3;
  }
  bool AtName() const { return at_ < text_.size() && (text_[at_] == '<' || IsLetter(text_[at_])); }
  // [+-]hh[:mm[:ss]] as seconds.
  bool Time(std::int64_t& seconds) {
    const bool negative = Take('-');
    if (!negative) Take('+');
    std::int64_t hours = 0;
    // Three digits let a change time run past one day, as "/50" does.
    if (!Number(hours, 3)) return false;
    std::int64_t minutes = 0;
    std::int64_t secs = 0;
    if (Take(':') && (!Number(minutes, 2) || (Take(':') && !Number(secs, 2)))) return false;
    seconds = hours * SECONDS_PER_HOUR + minutes * SECONDS_PER_MINUTE + secs;
    if (negative) seconds = -seconds;
    return true;
  }
  bool Number(std::int64_t& value, int mostDigits) {
    const std::size_t start = at_;
    value = 0;
    // Stops after mostDigits; a digit too many is left for the next step, which refuses it.
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' &&
           at_ - start < static_cast<std::size_t>(mostDigits)) {
      value = value * 10 + (text_[at_++] - '0');
    }
    return at_ > start;
  }
  // Mm.w.d[/time]
  bool Change(ChangeDay& change) {
    std::int64_t month = 0;
    std::int64_t week = 0;
    std::int64_t weekday = 0;
    if (!Take('M') || !Number(month, 2) || !Take('.') || !Number(week, 1) || !Take('.') ||
        !Number(weekday, 1)) {
      return false;
    }
    if (month < 1 || month > 12 || week < 1 || week > 5 || weekday > 6) return false;
    change.month = static_cast<int>(month);
    change.weekday = static_cast<int>(weekday);
    // Week 5 means the last such weekday, also in a month that has only four.
    change.kind = week == 5 ? ChangeDay::Kind::kLastWeekday : ChangeDay::Kind::kNthWeekday;
    change.nth = static_cast<int>(week);
    // Set first, because the time after the slash is optional.
    change.secondsOfDay = kDefaultChangeSeconds;
    if (Take('/') && !Time(change.secondsOfDay)) return false;
    return true;
  }

 private:
  static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  std::string_view text_;
  std::size_t at_ = 0;
};

bool ValidZoneName(const std::string& name) {
  if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/') return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '_' || c == '-' || c == '+';
    if (!ok) return false;
  }
  // Named appends the name to kZoneDirectory, and ".." would lead out of that directory.
  return name.find("//") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

TimeZone TimeZone::Fixed(std::int64_t offset) {
  TimeZone zone;
  zone.initialOffset_ = offset;
  return zone;
}

TimeZone TimeZone::FromRule(const DaylightRule& rule) {
  TimeZone zone;
  zone.initialOffset_ = rule.standardOffset;
  // rule_ is set only with a daylight offset, which RuleSpanAt reads without a check.
  if (rule.daylightOffset) zone.rule_ = rule;
  return zone;
}

std::optional<DaylightRule> TimeZone::ParsePosixRule(std::string_view text) {
  PosixRuleText in(text);
  DaylightRule rule;
  std::int64_t west = 0;
  if (!in.Name() || !in.Time(west)) return std::nullopt;
  // POSIX counts offsets positive to the west, so "EST5EDT,M3.2.0,M11.1.0" gives -18000 here and
  // -14400 for daylight time.
  rule.standardOffset = -west;
  if (in.AtEnd()) return rule;
  if (!in.AtName() || !in.Name()) return std::nullopt;
  // Without an offset of its own, daylight time is one hour ahead of standard time.
  std::int64_t daylightWest = west - SECONDS_PER_HOUR;
  if (in.AtEnd()) return std::nullopt;  // daylight time without its rules
  // A comma straight after the name keeps that default; anything else must be an offset followed
  // by the comma.
  if (!in.Take(',') && (!in.Time(daylightWest) || !in.Take(','))) return std::nullopt;
  rule.daylightOffset = -daylightWest;
  if (!in.Change(rule.start) || !in.Take(',') || !in.Change(rule.end) || !in.AtEnd()) {
    return std::nullopt;
  }
  return rule;
}

TimeZone TimeZone::FromTzif(std::string_view bytes, const std::string& name) {
  TzifBytes in(bytes, name);
  int version = 1;
  TzifCounts counts = ReadTzifHeader(in, version);
  std::size_t timeSize = 4;
  if (version >= 2) {
    // The version 1 data, then the whole again with 64-bit times.
    in.Skip(counts.time * 5 + counts.type * 6 + counts.chars + counts.leap * 8 + counts.isStd +
            counts.isUt);
    counts = ReadTzifHeader(in, version);
    timeSize = 8;
  }
  if (counts.leap != 0) {
    throw UsageProblem("time zone " + name + ": zones that count leap seconds are not taken");
  }
  std::vector<UtcSeconds> changes(counts.time);
  for (UtcSeconds& change : changes) change = in.Signed(timeSize);
  std::vector<std::uint8_t> types(counts.time);
  for (std::uint8_t& type : types) {
    type = static_cast<std::uint8_t>(in.Signed(1) & 0xff);
    // The type is used below as an index into typeOffsets.
    if (type >= counts.type) in.Damaged();
  }
  std::vector<std::int64_t> typeOffsets(counts.type);
  for (std::int64_t& offset : typeOffsets) {
    offset = in.Signed(4);
    // Passes over the daylight flag and the name index; only the offset is kept.
    in.Skip(2);
  }
  in.Skip(counts.chars + counts.leap * (timeSize + 4) + counts.isStd + counts.isUt);
  // SpanAt searches this table by halving, which needs it in order.
  if (!std::is_sorted(changes.begin(), changes.end())) in.Damaged();

  TimeZone zone;
  zone.initialOffset_ = typeOffsets.front();
  zone.changes_ = std::move(changes);
  // offsets_ runs parallel to changes_: each offset holds from its own change until the next one.
  for (const std::uint8_t type : types) zone.offsets_.push_back(typeOffsets[type]);
  if (version >= 2) {
    const std::string_view rest = in.Rest();
    // The footer stands between two newlines after the 64-bit data.
    if (rest.size() >= 2 && rest.front() == '\n') {
      const std::size_t end = rest.find('\n', 1);
      if (end == std::string_view::npos) in.Damaged();
      const std::string_view footer = rest.substr(1, end - 1);
      if (!footer.empty()) {
        const std::optional<DaylightRule> rule = ParsePosixRule(footer);
        if (!rule) {
          throw UsageProblem("time zone " + name + ": its rule '" + std::string(footer) +
                             "' is of a form not taken");
        }
        // A rule without daylight time matters only when the table is empty; otherwise the last
        // change's offset simply goes on.
        if (rule->daylightOffset) {
          zone.rule_ = rule;
        } else if (zone.changes_.empty()) {
          zone.initialOffset_ = rule->standardOffset;
        }
      }
    }
  }
  return zone;
}

TimeZone TimeZone::Named(const std::string& name) {
  if (!ValidZoneName(name)) {
    throw UsageProblem("time zone '" + name + "': an Area/City name was expected");
  }
  std::ifstream file(kZoneDirectory + name, std::ios::binary);
  std::string bytes;
  if (file) {
    bytes.assign(std::istreambuf_iterator<char>(file), {});
  }
  if (!file.eof() && !file.good()) bytes.clear();
  // A file that could not be opened leaves bytes empty and so gets the same message.
  if (bytes.empty() || bytes.size() > kMostZoneFileBytes || !bytes.starts_with("TZif")) {
    throw UsageProblem("time zone '" + name + "': not in the time zone database (" +
                       kZoneDirectory + ", Debian's tzdata)");
  }
  return FromTzif(bytes, name);
}

// Needs rule_ to be set. Works out the changes of three years, because a span can cross New Year:
// one that holds in January may have begun the autumn before. notBefore is the last change of the
// table, which the span must not reach behind.
ZoneSpan TimeZone::RuleSpanAt(UtcSeconds instant, UtcSeconds notBefore) const {
  const DaylightRule& rule = *rule_;
  const int year = CivilFromDays(FloorDiv(instant + rule.standardOffset, SECONDS_PER_DAY)).year;
  struct Change {
    UtcSeconds at;
    std::int64_t offset;
  };
  std::array<Change, 6> changes{};
  std::size_t count = 0;
  for (int y = year - 1; y <= year + 1; ++y) {
    // The start is given in standard time and the end in daylight time, so each subtracts the
    // offset in force before it. With -18000 and -14400, 02:00 on 8 March 2026 is 07:00 UTC, and
    // 02:00 on 1 November is 06:00 UTC.
    changes[count++] = {
        DayOf(rule.start, y) * SECONDS_PER_DAY + rule.start.secondsOfDay - rule.standardOffset,
        *rule.daylightOffset};
    changes[count++] = {
        DayOf(rule.end, y) * SECONDS_PER_DAY + rule.end.secondsOfDay - *rule.daylightOffset,
        rule.standardOffset};
  }
  // Daylight time may start later in the year than it ends, as in southern zones, so the order
  // above is not yet by time.
  std::sort(changes.begin(), changes.end(),
            [](const Change& a, const Change& b) { return a.at < b.at; });
  ZoneSpan span{kDawn, kDoom, rule.standardOffset};
  for (const Change& change : changes) {
    if (change.at <= instant) {
      span.from = change.at;
      span.offset = change.offset;
    } else {
      span.until = change.at;
      break;
    }
  }
  span.from = std::max(span.from, notBefore);
  return span;
}

ZoneSpan TimeZone::SpanAt(UtcSeconds instant) const {
  if (changes_.empty()) {
    return rule_ ? RuleSpanAt(instant, kDawn) : ZoneSpan{kDawn, kDoom, initialOffset_};
  }
  // Finds the first change after the instant, so the second of a change already has the new
  // offset. Spans include from and exclude until.
  const auto next = std::upper_bound(changes_.begin(), changes_.end(), instant);
  // Must come before index is used, which would otherwise lie before the table.
  if (next == changes_.begin()) return {kDawn, changes_.front(), initialOffset_};
  const auto index = static_cast<std::size_t>(next - changes_.begin() - 1);
  if (next == changes_.end()) {
    if (rule_) return RuleSpanAt(instant, changes_.back());
    return {changes_.back(), kDoom, offsets_.back()};
  }
  return {changes_[index], *next, offsets_[index]};
}

// Tries the offsets in force around a day before, at and a day after the local time, and keeps
// those that hold at the instant they lead to. In New York, 01:30 on 1 November 2026 fits both
// 05:30 and 06:30 UTC, so count is 2; 02:30 on 8 March fits neither offset, so count is 0.
LocalInstants TimeZone::FromLocal(std::int64_t localSeconds) const {
  LocalInstants found;
  std::array<std::int64_t, 3> tried{};
  std::size_t triedCount = 0;
  for (const std::int64_t around :
       {localSeconds - SECONDS_PER_DAY, localSeconds, localSeconds + SECONDS_PER_DAY}) {
    const std::int64_t offset = OffsetAt(around);
    // An offset tried twice would count one instant as two and make a plain time look repeated.
    if (std::find(tried.begin(), tried.begin() + static_cast<std::ptrdiff_t>(triedCount), offset) !=
        tried.begin() + static_cast<std::ptrdiff_t>(triedCount)) {
      continue;
    }
    tried[triedCount++] = offset;
    const UtcSeconds instant = localSeconds - offset;
    if (OffsetAt(instant) != offset) continue;
    if (found.count == 0) {
      found.earlier = found.later = instant;
    } else {
      found.earlier = std::min(found.earlier, instant);
      found.later = std::max(found.later, instant);
    }
    found.count = std::min(found.count + 1, 2);
  }
  return found;
}

// A repeated time gives its first instant. For the skipped 02:30 of 8 March 2026 in New York, the
// offset of the day before leads to 07:30 UTC, whose span begins at 07:00 UTC, the change itself.
UtcSeconds TimeZone::FirstAtOrAfterLocal(std::int64_t localSeconds) const {
  const LocalInstants found = FromLocal(localSeconds);
  if (found.count > 0) return found.earlier;
  // In a skipped hour: the change that skips it.
  return SpanAt(localSeconds - OffsetAt(localSeconds - SECONDS_PER_DAY)).from;
}

}  // namespace torve::meter
