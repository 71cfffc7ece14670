/*
 * Joins a rate's schedule name and the fuel rate name into one heading line.
 */
#include "billing/report_heading.h"

namespace torve {

namespace {

constexpr std::string_view kWithText = " (with ";
constexpr std::string_view kCalculationsText = ") CALCULATIONS";

}  // namespace

std::string CalculationsHeading(const RateData& rates, std::int16_t rate,
                                std::string_view fcrName) {
  // A negative rate turns into a huge index, so the single bound check below covers both ends;
  // such a rate gives a heading without a schedule name.
  const auto index = static_cast<std::size_t>(rate);
  std::string heading =
      index < rates.rateScheduleNames.size() ? rates.rateScheduleNames[index] : "";
  heading += kWithText;
  heading += fcrName;
  heading += kCalculationsText;
  return heading;
}

}  // namespace torve
