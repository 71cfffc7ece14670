#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meter/civil_time.h"
#include "meter/time_zone.h"

namespace torve::meter {

// The input formats, told apart by content unless one is asked for.
inline constexpr const char* FORMAT_ESPI = "espi";
inline constexpr const char* FORMAT_GENERIC_CSV = "csv";
inline constexpr const char* FORMAT_UTILITY_EXPORT = "export";

inline constexpr int DEFAULT_DEMAND_WINDOW_MINUTES = 15;
inline constexpr int DEMAND_WINDOW_CHOICES[] = {5, 15, 30, 60};
inline constexpr double DEFAULT_MIN_COVERAGE_PERCENT = 100;
// A reading whose average power passes this is implausible: more than the
// worksheet's demand field holds.
inline constexpr double DEFAULT_MOST_PLAUSIBLE_KW = 999999;

// The meter-read dates of the billing cycles: for every meter, or for one by
// its name. A cycle runs from one read date's local midnight to the next's.
struct BillingCycles {
  std::vector<CivilDate> everyMeter;
  std::map<std::string, std::vector<CivilDate>> byMeter;
};

struct MeterOptions {
  std::string inputFormat;       // "", FORMAT_ESPI, FORMAT_GENERIC_CSV, FORMAT_UTILITY_EXPORT
  std::optional<TimeZone> zone;  // --tz: local time of CSV inputs, and of ESPI instead of its own
  std::string zoneName;
  std::shared_ptr<const BillingCycles> cycles;  // --periods; none: calendar months
  bool net = false;
  int demandWindowMinutes = DEFAULT_DEMAND_WINDOW_MINUTES;
  bool rolling = false;
  std::optional<double> pfAllowance;
  double minCoveragePercent = DEFAULT_MIN_COVERAGE_PERCENT;
  double mostPlausibleKw = DEFAULT_MOST_PLAUSIBLE_KW;
  std::string meterName;  // the utility export's meter, instead of its account
};

// Reads a periods file's text: one read date (YYYY-MM-DD) a line, or
// meter,date for a meter's own; a header line and blank lines are skipped.
// Raises MeterError (usage) naming name and the line.
BillingCycles ParseBillingCycles(std::string_view text, const std::string& name);

}  // namespace torve::meter
