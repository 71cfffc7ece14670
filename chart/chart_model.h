#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/axis_ticks.h"
#include "compare/break_even.h"

namespace torve {

// What the curves show against hours use: cents per kWh of the bill the
// customer pays, or that bill in dollars.
enum class ChartQuantity { kAverageCost, kTotalBill };

// The hours uses the curves run over: a whole month of 31 days.
inline constexpr int CHART_FIRST_HOURS = 0;
inline constexpr int CHART_LAST_HOURS = 744;

// The bill a rate gives for an energy at the worksheet's other inputs, in
// dollars as the customer pays it; nothing where it cannot be worked out.
using ChartBill = std::function<std::optional<double>(std::int16_t rate, std::int32_t energyKwh)>;

struct ChartRate {
  std::int16_t rate = 0;
  std::string name;
};

struct ChartRequest {
  ChartQuantity quantity = ChartQuantity::kAverageCost;
  std::int32_t billingDemandKw = 0;
  std::vector<ChartRate> rates;  // the eligible rates, lowest first
  std::int16_t customerRate = 0;
  std::int32_t customerEnergyKwh = 0;
  std::vector<BreakEvenEnergy> breakEvens;  // marked on the first rate's curve
};

struct ChartPoint {
  double hoursUse = 0;
  std::optional<double> value;  // nothing where the quantity is undefined
};

struct ChartSeries {
  ChartRate rate;
  std::vector<ChartPoint> points;  // one per whole hour of use, in order
};

struct ChartMarker {
  double hoursUse = 0;
  double value = 0;
};

struct BreakEvenMarker {
  BreakEvenEnergy breakEven;
  ChartMarker at;
};

struct CustomerMarker {
  std::int16_t rate = 0;
  ChartMarker at;
  bool onChart = false;  // within the hours of the chart, so drawn on its curve
};

// The value axis has 1, 2, 3, 4, 6 or 12 intervals, so that its ticks fall
// on whole rows of a grid of this many rows.
inline constexpr int CHART_VALUE_GRID_ROWS = 12;

// Everything a renderer draws: curves, axes with their ticks, markers.
struct ChartModel {
  ChartQuantity quantity = ChartQuantity::kAverageCost;
  std::int32_t billingDemandKw = 0;
  std::vector<ChartSeries> series;
  AxisTicks hoursAxis;
  AxisTicks valueAxis;
  std::vector<BreakEvenMarker> breakEvens;  // those within the chart's hours
  std::optional<CustomerMarker> customer;
};

// Prices every eligible rate at each whole hour of use and chooses the axes.
// The bill axis starts from zero. The average-cost axis spans the curves from
// 48 hours use on: below that the fixed charges over a few kWh would flatten
// everything else, and those curves leave the chart at its top.
ChartModel BuildChartModel(const ChartRequest& request, const ChartBill& bill);

// The quantity of a bill at an energy: the bill itself, or cents per kWh
// (nothing for no energy).
std::optional<double> ChartValue(ChartQuantity quantity, double payableTotal,
                                 std::int32_t energyKwh);

}  // namespace torve
