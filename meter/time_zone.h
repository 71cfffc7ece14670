#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meter/civil_time.h"

namespace torve::meter {

// The day of each year a daylight-saving change falls on, and its time on the
// wall clock in force before the change (which may lie before 0:00 or past 24:00).
struct ChangeDay {
  enum class Kind { kDayOfMonth, kWeekdayOnOrAfter, kNthWeekday, kLastWeekday };
  Kind kind = Kind::kDayOfMonth;
  int month = 1;
  int day = 1;      // kDayOfMonth, kWeekdayOnOrAfter
  int weekday = 0;  // 0 Sunday to 6 Saturday
  int nth = 1;      // kNthWeekday: 1 to 4
  std::int64_t secondsOfDay = 0;
};

// Offsets from UTC east of Greenwich: standard time, and daylight time from
// start until end each year when there is one.
struct DaylightRule {
  std::int64_t standardOffset = 0;
  std::optional<std::int64_t> daylightOffset;
  ChangeDay start;
  ChangeDay end;
};

// A stretch of time with one offset: [from, until).
struct ZoneSpan {
  UtcSeconds from;
  UtcSeconds until;
  std::int64_t offset;
};

// Local (wall-clock) seconds as the UTC instants they may stand for: none in
// the hour a spring change skips, two in the hour a fall change repeats.
struct LocalInstants {
  int count = 0;
  UtcSeconds earlier = 0;
  UtcSeconds later = 0;
};

// A time zone: the offset from UTC at every instant. Immutable once made, so
// threads share it without locking; nothing here touches TZ or the C library's
// time zone state.
class TimeZone {
 public:
  static TimeZone Fixed(std::int64_t offset);
  static TimeZone FromRule(const DaylightRule& rule);
  // A TZif file's bytes (version 1 to 4; a POSIX TZ rule at its end covers
  // the years after its last change). Raises MeterError (usage) naming name.
  static TimeZone FromTzif(std::string_view bytes, const std::string& name);
  // An Area/City of the system's time zone database (/usr/share/zoneinfo).
  static TimeZone Named(const std::string& name);
  // A POSIX TZ rule ("EST5EDT,M3.2.0,M11.1.0"); nullopt for a form not taken.
  static std::optional<DaylightRule> ParsePosixRule(std::string_view text);

  ZoneSpan SpanAt(UtcSeconds instant) const;
  std::int64_t OffsetAt(UtcSeconds instant) const { return SpanAt(instant).offset; }
  LocalInstants FromLocal(std::int64_t localSeconds) const;
  // The first instant at or after a local time: the one it names, the earlier
  // of two, or the end of the skipped hour it falls in.
  UtcSeconds FirstAtOrAfterLocal(std::int64_t localSeconds) const;

 private:
  ZoneSpan RuleSpanAt(UtcSeconds instant, UtcSeconds notBefore) const;

  std::int64_t initialOffset_ = 0;
  std::vector<UtcSeconds> changes_;    // instants the offset changes, ascending
  std::vector<std::int64_t> offsets_;  // offsets_[i] is in force from changes_[i]
  std::optional<DaylightRule> rule_;   // after the last change
};

// A cursor over one zone's spans for instants that mostly move forward.
class ZoneCursor {
 public:
  explicit ZoneCursor(const TimeZone& zone) : zone_(&zone) {}
  std::int64_t OffsetAt(UtcSeconds instant) {
    if (instant < span_.from || instant >= span_.until) span_ = zone_->SpanAt(instant);
    return span_.offset;
  }

 private:
  const TimeZone* zone_;
  ZoneSpan span_{0, 0, 0};
};

}  // namespace torve::meter
