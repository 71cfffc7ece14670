#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace torve::meter {

// The columns a determinant row has after the batch input's own (customer,
// period, demand_kw, energy_kwh, rkva, tax_percent, hours, rate, method), in
// their documented order.
inline constexpr std::array<std::string_view, 24> METER_QUALITY_COLUMNS = {"period_start",
                                                                           "period_end",
                                                                           "interval_minutes",
                                                                           "demand_window",
                                                                           "peak_kw",
                                                                           "peak_start",
                                                                           "peak_kvar",
                                                                           "delivered_kwh",
                                                                           "received_kwh",
                                                                           "energy_basis",
                                                                           "rkva_basis",
                                                                           "intervals_expected",
                                                                           "intervals_present",
                                                                           "coverage_percent",
                                                                           "gaps",
                                                                           "gap_list",
                                                                           "duplicates_equal",
                                                                           "duplicates_conflicting",
                                                                           "negative_readings",
                                                                           "implausible_readings",
                                                                           "outside_readings",
                                                                           "meter_status",
                                                                           "meter_message",
                                                                           "input"};
// The two columns that carry a refused period to `torve batch`.
inline constexpr std::string_view METER_STATUS_COLUMN = "meter_status";
inline constexpr std::string_view METER_MESSAGE_COLUMN = "meter_message";
inline constexpr std::string_view METER_STATUS_OK = "ok";
inline constexpr std::string_view METER_STATUS_REFUSED = "refused";

inline constexpr std::string_view ENERGY_BASIS_DELIVERED = "delivered";
inline constexpr std::string_view ENERGY_BASIS_NET = "net of received";

// One meter's billing determinants for one period, with the quality of its data.
struct DeterminantRow {
  std::string meter;
  std::string period;       // "2026-03", or the read dates of a cycle "2026-01-15/2026-02-14"
  std::string periodStart;  // local time with its offset: "2026-03-01T00:00-05:00"
  std::string periodEnd;
  std::string input;  // the file the readings came from
  // What the worksheet takes: whole kW and kWh, the excess RKVA as text that fits its field.
  std::int64_t demandKw = 0;
  std::int64_t energyKwh = 0;
  std::string rkva = "0";
  std::int64_t hours = 0;
  // The exact figures behind them.
  int intervalMinutes = 0;
  std::string demandWindow;  // "15 block", "15 rolling"
  std::int64_t peakMilliwatts = 0;
  std::string peakStart;  // local start of the peak window
  std::int64_t peakMillivar = 0;
  std::int64_t deliveredMwh = 0;  // milliwatt-hours
  std::int64_t receivedMwh = 0;
  bool net = false;
  std::string rkvaBasis;
  // Data quality.
  std::int64_t intervalsExpected = 0;
  std::int64_t intervalsPresent = 0;
  std::int64_t gaps = 0;  // runs of missing intervals
  std::string gapList;    // the first few, "start/end" in local time, space-separated
  std::int64_t duplicatesEqual = 0;
  std::int64_t duplicatesConflicting = 0;
  std::int64_t negativeReadings = 0;
  std::int64_t implausibleReadings = 0;
  std::int64_t outsideReadings = 0;  // the meter's readings outside every billing cycle
  bool refused = false;
  std::string message;

  // coverage_percent: present / expected, two decimals, cut (never rounded up to 100).
  std::string CoverageText() const;
};

// 1234567 -> "1234.567": thousandths as a decimal text.
std::string ThousandthsText(std::int64_t thousandths);
// Milliwatt-hours as kWh: at least three decimals, at most six.
std::string KwhText(std::int64_t milliwattHours);

}  // namespace torve::meter
