#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meter/civil_time.h"
#include "meter/time_zone.h"

namespace torve::meter {

// One billing period: [start, end) in UTC, from local midnight to local midnight.
struct BillingPeriod {
  std::int64_t key = 0;  // ascending with time
  UtcSeconds start = 0;
  UtcSeconds end = 0;
  std::string label;
};

// The billing periods of one meter: the calendar months of its local time,
// or the cycles between its meter-read dates.
class PeriodPlan {
 public:
  // readDates: ascending; null for calendar months.
  PeriodPlan(const TimeZone& zone, const std::vector<CivilDate>* readDates);

  // The period an instant falls in; nothing before the first read date or
  // from the last on.
  std::optional<BillingPeriod> PeriodAt(UtcSeconds instant) const;
  // The period after one.
  std::optional<BillingPeriod> After(const BillingPeriod& period) const;

 private:
  BillingPeriod Month(int year, int month) const;
  BillingPeriod Cycle(std::size_t index) const;
  UtcSeconds LocalMidnight(const CivilDate& date) const;

  const TimeZone* zone_;
  const std::vector<CivilDate>* readDates_;
};

}  // namespace torve::meter
