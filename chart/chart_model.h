#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/axis_ticks.h"
#include "compare/break_even.h"
#include "state/constants.h"

namespace torve {

// What the curves show against hours use: cents per kWh of the bill the
// customer pays, or that bill in dollars.
enum class ChartQuantity { kAverageCost, kTotalBill };

// The hours uses the curves run over: a whole month of 31 days.
inline constexpr int CHART_FIRST_HOURS = 0;
inline constexpr int CHART_LAST_HOURS = HOURS_IN_LONGEST_MONTH;

// A bill as the customer pays it, in dollars, and whether it is the minimum
// bill (for HLF the load-factor minimum).
struct ChartPrice {
  ChartPrice(double totalBill, bool isMinimumBill = false)
      : total(totalBill), minimumBill(isMinimumBill) {}
  double total;
  bool minimumBill;
};

// The bill a rate gives for an energy at the worksheet's other inputs;
// nothing where it cannot be worked out.
using ChartBill =
    std::function<std::optional<ChartPrice>(std::int16_t rate, std::int32_t energyKwh)>;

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
  bool minimumBill = false;
};

struct ChartSeries {
  ChartRate rate;
  std::vector<ChartPoint> points;  // one per whole hour of use, in order
  // Where the curve comes into the chart from above the value axis: the
  // hours use of its first point back on the axis after points cut off.
  std::vector<double> cuts;
};

// Where a marker stands: on the chart, or held at the edge it is beyond.
enum class ChartEdge { kInside, kAbove, kBelow, kBeyond };

struct ChartMarker {
  double hoursUse = 0;  // as drawn: within the hours axis
  double value = 0;     // as drawn: within the value axis
  ChartEdge edge = ChartEdge::kInside;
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
  // Every break-even of a positive energy; those beyond the chart's hours or
  // value axis held at its edge.
  std::vector<BreakEvenMarker> breakEvens;
  std::optional<CustomerMarker> customer;
};

// What the legends list beside the rates: whether the customer is drawn, a
// break-even is held at an edge, a curve comes back from above the axis.
bool CustomerOnChart(const ChartModel& model);
bool AnyBreakEvenAtEdge(const ChartModel& model);
bool AnyCurveCut(const ChartModel& model);

// Prices every eligible rate at each whole hour of use and chooses the axes.
// The bill axis starts from zero. The average-cost axis spans the curves from
// 48 hours use on where no minimum bill applies: below that the fixed
// charges over a few kWh, and in the minimum bill's spike the whole minimum
// over a few kWh, would flatten everything else (at 12,000 kW the crossing of
// Large and HLF), so those parts of the curves are cut off at the chart's top
// and the cuts marked. Curves all of minimum bill set the axis themselves.
ChartModel BuildChartModel(const ChartRequest& request, const ChartBill& bill);

// The quantity of a bill at an energy: the bill itself, or cents per kWh
// (nothing for no energy).
std::optional<double> ChartValue(ChartQuantity quantity, double payableTotal,
                                 std::int32_t energyKwh);

}  // namespace torve
