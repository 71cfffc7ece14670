/*
 * Turns bills into what a renderer draws: curves over the whole hours of use, two axes and
 * markers. BuildChartModel works in a fixed order. The curves and the customer's point widen a
 * ValueBand, the band then chooses the value axis, and cuts and held markers are worked out last
 * because they are measured against that axis. A bill that is missing or not finite leaves a point
 * without a value and never reaches the band.
 */
#include "chart/chart_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/bill_arithmetic.h"

namespace torve {

namespace {

constexpr double kAverageCostScaleFromHours = 48;
constexpr int kHoursIntervals = 8;
constexpr int kValueIntervals = 6;

// The energy at a whole hours use, when it fits the worksheet's 32-bit energy.
std::optional<std::int32_t> EnergyAt(int hoursUse, std::int32_t billingDemandKw) {
  // Multiplied in 64 bits, as 32 would overflow before the test: 744 hours at 3,000,000 kW is
  // 2,232,000,000 kWh, above 2,147,483,647, so that hour becomes a gap.
  const std::int64_t energy = static_cast<std::int64_t>(hoursUse) * billingDemandKw;
  if (energy > std::numeric_limits<std::int32_t>::max() ||
      energy < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(energy);
}

// A bill already turned into the charted quantity. The flag travels with it because ValueBand
// sorts average costs by it.
struct Valued {
  double value;
  bool minimumBill;
};

std::optional<Valued> ValueAt(const ChartRequest& request, const ChartBill& bill, std::int16_t rate,
                              std::int32_t energyKwh) {
  const std::optional<ChartPrice> price = bill(rate, energyKwh);
  // An infinite or NaN total must stop here, since it would spoil the band and with it the axis
  // for all the curves.
  if (!price || !std::isfinite(price->total)) return std::nullopt;
  const std::optional<double> value = ChartValue(request.quantity, price->total, energyKwh);
  if (!value) return std::nullopt;
  return Valued{*value, price->minimumBill};
}

double HoursUseOf(std::int32_t energyKwh, std::int32_t billingDemandKw) {
  // Without a demand there are no hours to work out, so 0 stands in for the division.
  return billingDemandKw != 0 ? static_cast<double>(energyKwh) / billingDemandKw : 0;
}

bool WithinHours(double hoursUse) {
  return hoursUse >= CHART_FIRST_HOURS && hoursUse <= CHART_LAST_HOURS;
}

// The band of the values that set the scale of the value axis.
class ValueBand {
 public:
  // A band starts inverted, from plus to minus infinity, so that its first value sets both ends.
  // For total bills it starts as 0 to 0 and therefore always contains zero.
  explicit ValueBand(ChartQuantity quantity) : quantity_(quantity) {
    if (quantity == ChartQuantity::kTotalBill) least_ = greatest_ = 0;  // bills from zero
  }
  // A value of the curves; the average cost's spikes count only where
  // nothing else does.
  void Widen(double hoursUse, double value, bool minimumBill) {
    if (quantity_ == ChartQuantity::kTotalBill) {
      Stretch(least_, greatest_, value);
    } else if (hoursUse >= kAverageCostScaleFromHours) {
      // Both choices must test the same flag, or a value would stretch the least of one band and
      // the greatest of the other.
      Stretch(minimumBill ? spikeLeast_ : least_, minimumBill ? spikeGreatest_ : greatest_, value);
    }
  }
  AxisTicks Axis() const {
    double least = least_;
    double greatest = greatest_;
    // Still inverted means that no ordinary value came in, so the minimum-bill values set the
    // axis.
    if (least > greatest) {
      least = spikeLeast_;
      greatest = spikeGreatest_;
    }
    if (least > greatest) least = greatest = 0;  // nothing to show
    AxisTicks axis = ChooseTicks(least, greatest, kValueIntervals);
    // Steps are added at the top, so the low end stays: 5 intervals become 6, which divides 12.
    ExtendToDivide(axis, CHART_VALUE_GRID_ROWS);
    return axis;
  }

 private:
  static void Stretch(double& least, double& greatest, double value) {
    least = std::min(least, value);
    greatest = std::max(greatest, value);
  }
  ChartQuantity quantity_;
  double least_ = std::numeric_limits<double>::infinity();
  double greatest_ = -std::numeric_limits<double>::infinity();
  double spikeLeast_ = std::numeric_limits<double>::infinity();
  double spikeGreatest_ = -std::numeric_limits<double>::infinity();
};

// A marker held within the axes, with the edge it is held at.
ChartMarker HeldWithin(double hoursUse, double value, const ChartModel& model) {
  ChartMarker marker{hoursUse, value, ChartEdge::kInside};
  if (hoursUse > CHART_LAST_HOURS) {
    marker.hoursUse = CHART_LAST_HOURS;
    marker.edge = ChartEdge::kBeyond;
  }
  // Past the last hours it is held at the right edge, whatever its value.
  const bool beyond = marker.edge == ChartEdge::kBeyond;
  // The value is held even for a marker past the last hours; just the edge stays kBeyond. At 800
  // hours and 30 cents on an axis up to 20, the marker goes to 744 hours and 20 cents.
  if (value > model.valueAxis.high) {
    marker.value = model.valueAxis.high;
    if (!beyond) marker.edge = ChartEdge::kAbove;
  } else if (value < model.valueAxis.low) {
    marker.value = model.valueAxis.low;
    if (!beyond) marker.edge = ChartEdge::kBelow;
  }
  return marker;
}

// The hours where a curve comes back onto the axis from above it.
std::vector<double> CutsOf(const ChartSeries& series, const AxisTicks& axis) {
  std::vector<double> cuts;
  bool above = false;
  for (const ChartPoint& point : series.points) {
    // A gap leaves the flag alone, so a curve that goes above, breaks off and returns on the axis
    // still gets its cut. With the axis ending at 20, the values 40, 35, 18, 15 give one cut, at
    // the third point.
    if (!point.value) continue;
    if (*point.value > axis.high) {
      above = true;
    } else if (above) {
      cuts.push_back(point.hoursUse);
      above = false;
    }
  }
  return cuts;
}

}  // namespace

std::optional<double> ChartValue(ChartQuantity quantity, double payableTotal,
                                 std::int32_t energyKwh) {
  if (quantity == ChartQuantity::kTotalBill) return payableTotal;
  if (energyKwh == 0) return std::nullopt;
  const double cents = PaidCentsPerKwh(payableTotal, energyKwh);
  return std::isfinite(cents) ? std::optional<double>(cents) : std::nullopt;
}

ChartModel BuildChartModel(const ChartRequest& request, const ChartBill& bill) {
  ChartModel model;
  model.quantity = request.quantity;
  model.billingDemandKw = request.billingDemandKw;
  model.hoursAxis = ChooseTicksWithin(CHART_FIRST_HOURS, CHART_LAST_HOURS, kHoursIntervals);
  ValueBand band(request.quantity);

  for (const ChartRate& rate : request.rates) {
    ChartSeries series{rate, {}, {}};
    for (int hours = CHART_FIRST_HOURS; hours <= CHART_LAST_HOURS; ++hours) {
      ChartPoint point{static_cast<double>(hours), std::nullopt};
      if (const std::optional<std::int32_t> energy = EnergyAt(hours, request.billingDemandKw)) {
        if (const std::optional<Valued> valued = ValueAt(request, bill, rate.rate, *energy)) {
          point.value = valued->value;
          point.minimumBill = valued->minimumBill;
          band.Widen(point.hoursUse, valued->value, valued->minimumBill);
        }
      }
      // Added even without a value: the text chart finds a point by its hour as index, so a
      // skipped hour would shift the rest of the curve.
      series.points.push_back(point);
    }
    model.series.push_back(std::move(series));
  }

  std::optional<Valued> customer =
      ValueAt(request, bill, request.customerRate, request.customerEnergyKwh);
  const double customerHours = HoursUseOf(request.customerEnergyKwh, request.billingDemandKw);
  // A customer outside the hours is not drawn on the curve and must not stretch the axis.
  if (customer && WithinHours(customerHours)) {
    band.Widen(customerHours, customer->value, customer->minimumBill);
  }
  // The band must be complete here. Break-evens do not widen it, which is why they may have to be
  // held at the top or bottom edge.
  model.valueAxis = band.Axis();
  for (ChartSeries& series : model.series) series.cuts = CutsOf(series, model.valueAxis);

  for (const BreakEvenEnergy& breakEven : request.breakEvens) {
    if (breakEven.energyKwh <= 0) continue;
    const double hoursUse = HoursUseOf(breakEven.energyKwh, request.billingDemandKw);
    const std::optional<Valued> value =
        ValueAt(request, bill, breakEven.firstRate, breakEven.energyKwh);
    if (value) model.breakEvens.push_back({breakEven, HeldWithin(hoursUse, value->value, model)});
  }
  if (customer) {
    // Off the chart the marker keeps its true hours and value, unheld. A customer whose bill has
    // no value gets no marker at all.
    CustomerMarker marker{
        request.customerRate, {customerHours, customer->value}, WithinHours(customerHours)};
    if (marker.onChart) marker.at = HeldWithin(customerHours, customer->value, model);
    model.customer = marker;
  }
  return model;
}

bool CustomerOnChart(const ChartModel& model) {
  return model.customer && model.customer->onChart;
}

bool AnyBreakEvenAtEdge(const ChartModel& model) {
  return std::any_of(
      model.breakEvens.begin(), model.breakEvens.end(),
      [](const BreakEvenMarker& marker) { return marker.at.edge != ChartEdge::kInside; });
}

bool AnyCurveCut(const ChartModel& model) {
  return std::any_of(model.series.begin(), model.series.end(),
                     [](const ChartSeries& series) { return !series.cuts.empty(); });
}

}  // namespace torve
