/*
 * Turns a text of meter-read dates into ascending date lists, and works out which billing period
 * an instant falls in and which one follows it. Calendar months and read-date cycles share one
 * period type; a null date list selects months. PeriodAt gives a period whose key lets After find
 * the next one, so the key must go back to a plan with the same dates. The plan keeps pointers to
 * the zone and the dates, and both must outlive it.
 */
#include "meter/billing_periods.h"

#include <algorithm>
#include <charconv>

#include "meter/meter_error.h"
#include "meter/meter_options.h"

namespace torve::meter {

namespace {

std::string MonthLabel(int year, int month) {
  std::string text = DateText({year, month, 1});
  return text.substr(0, 7);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool ParseDate(std::string_view text, CivilDate& date) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // from_chars stops at the first character it cannot use, so the end pointer is compared too:
  // "1x" would otherwise pass as month 1.
  const auto number = [&](std::size_t at, std::size_t size, int& value) {
    const char* end = text.data() + at + size;
    const auto result = std::from_chars(text.data() + at, end, value);
    return result.ec == std::errc() && result.ptr == end;
  };
  return number(0, 4, date.year) && number(5, 2, date.month) && number(8, 2, date.day) &&
         IsValidDate(date);
}

}  // namespace

BillingCycles ParseBillingCycles(std::string_view text, const std::string& name) {
  BillingCycles cycles;
  std::int64_t line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view record = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Trimmed leaves a UTF-8 byte order mark in place. It would become part of the first meter's
    // name, or make the first date unreadable and have its line skipped as a header.
    if (line == 1 && record.starts_with("\xEF\xBB\xBF")) record.remove_prefix(3);
    if (record.empty()) continue;
    std::string meter;
    std::string_view dateText = record;
    // The last comma splits the record, so a meter name may itself contain commas. Without a
    // comma, or with nothing before it, the date goes to everyMeter.
    const std::size_t comma = record.rfind(',');
    if (comma != std::string_view::npos) {
      meter = std::string(Trimmed(record.substr(0, comma)));
      dateText = Trimmed(record.substr(comma + 1));
    }
    CivilDate date;
    if (!ParseDate(dateText, date)) {
      if (cycles.everyMeter.empty() && cycles.byMeter.empty()) continue;  // a header line
      throw UsageProblem(name + " line " + std::to_string(line) +
                         ": a read date YYYY-MM-DD was expected, found '" + std::string(dateText) +
                         "'");
    }
    std::vector<CivilDate>& dates = meter.empty() ? cycles.everyMeter : cycles.byMeter[meter];
    // Dates must rise strictly within one list, because PeriodAt searches it by bisection and two
    // equal dates would make an empty cycle. Lines of different meters may interleave.
    if (!dates.empty() && DaysFromCivil(dates.back()) >= DaysFromCivil(date)) {
      throw UsageProblem(name + " line " + std::to_string(line) + ": read date " + DateText(date) +
                         " does not follow " + DateText(dates.back()));
    }
    dates.push_back(date);
  }
  // An empty everyMeter is accepted when byMeter has entries, so the test is for exactly one date.
  const auto tooFew = [](const std::vector<CivilDate>& dates) { return dates.size() == 1; };
  if ((cycles.everyMeter.empty() && cycles.byMeter.empty()) || tooFew(cycles.everyMeter) ||
      std::any_of(cycles.byMeter.begin(), cycles.byMeter.end(),
                  [&](const auto& entry) { return tooFew(entry.second); })) {
    throw UsageProblem(name + ": at least two read dates are needed to make a billing cycle");
  }
  return cycles;
}

PeriodPlan::PeriodPlan(const TimeZone& zone, const std::vector<CivilDate>* readDates)
    : zone_(&zone), readDates_(readDates) {}

UtcSeconds PeriodPlan::LocalMidnight(const CivilDate& date) const {
  return zone_->FirstAtOrAfterLocal(DaysFromCivil(date) * SECONDS_PER_DAY);
}

BillingPeriod PeriodPlan::Month(int year, int month) const {
  BillingPeriod period;
  // Months are numbered through, so the key rises by one across a year's end too: 2026-03 gives
  // 2026 * 12 + 2 = 24314.
  period.key = static_cast<std::int64_t>(year) * 12 + (month - 1);
  period.start = LocalMidnight({year, month, 1});
  period.end = month == 12 ? LocalMidnight({year + 1, 1, 1}) : LocalMidnight({year, month + 1, 1});
  period.label = MonthLabel(year, month);
  return period;
}

BillingPeriod PeriodPlan::Cycle(std::size_t index) const {
  const std::vector<CivilDate>& dates = *readDates_;
  BillingPeriod period;
  period.key = static_cast<std::int64_t>(index);
  period.start = LocalMidnight(dates[index]);
  period.end = LocalMidnight(dates[index + 1]);
  period.label = DateText(dates[index]) + "/" + DateText(dates[index + 1]);
  return period;
}

std::optional<BillingPeriod> PeriodPlan::PeriodAt(UtcSeconds instant) const {
  const std::int64_t localDays = FloorDiv(instant + zone_->OffsetAt(instant), SECONDS_PER_DAY);
  const CivilDate date = CivilFromDays(localDays);
  if (readDates_ == nullptr) {
    BillingPeriod period = Month(date.year, date.month);
    // A month that begins in a skipped hour past midnight starts later.
    if (instant < period.start) {
      period = date.month == 1 ? Month(date.year - 1, 12) : Month(date.year, date.month - 1);
    }
    return period;
  }
  const std::vector<CivilDate>& dates = *readDates_;
  // The first read date after the local day closes the cycle. With dates 2026-01-15 and
  // 2026-02-14, the day 2026-01-15 finds index 1 and so cycle 0, while 2026-02-14 finds no later
  // date and has no period.
  const auto next = std::upper_bound(
      dates.begin(), dates.end(), localDays,
      [](std::int64_t days, const CivilDate& d) { return days < DaysFromCivil(d); });
  if (next == dates.begin() || next == dates.end()) return std::nullopt;
  return Cycle(static_cast<std::size_t>(next - dates.begin() - 1));
}

std::optional<BillingPeriod> PeriodPlan::After(const BillingPeriod& period) const {
  if (readDates_ == nullptr) {
    // Undoes the key made by Month: 24314 gives year 2026 and remainder 2, so month 3, and April
    // follows.
    const int year = static_cast<int>(FloorDiv(period.key, 12));
    const int month = static_cast<int>(FloorMod(period.key, 12)) + 1;
    return month == 12 ? Month(year + 1, 1) : Month(year, month + 1);
  }
  const auto next = static_cast<std::size_t>(period.key + 1);
  // Cycle reads the dates at next and next + 1, so three dates hold cycles 0 and 1, and nothing
  // follows key 1.
  if (next + 1 >= readDates_->size()) return std::nullopt;
  return Cycle(next);
}

}  // namespace torve::meter
