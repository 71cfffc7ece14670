/*
 * Samples each requested rate's bill at whole hours of use, places the break-even and customer
 * markers with the same pricing, and fits the value axis last. The running bounds least and
 * greatest tie these steps together: a value that is to shape the axis has to widen them before
 * ChooseTicks runs. A bill that cannot be had travels as an empty optional through ValueAt, so a
 * curve keeps a gap there and a marker is dropped.
 */
#include "chart/chart_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace torve {

namespace {

constexpr double kAverageCostScaleFromHours = 48;
constexpr int kHoursIntervals = 8;
constexpr int kValueIntervals = 6;

// The energy at a whole hours use, when it fits the worksheet's 32-bit energy.
std::optional<std::int32_t> EnergyAt(int hoursUse, std::int32_t billingDemandKw) {
  // Multiplied in 64 bits so that the range test sees the true product: 744 hours at 3,000,000 kW
  // is 2,232,000,000 kWh, above the 32-bit limit of 2,147,483,647, and gives nothing.
  const std::int64_t energy = static_cast<std::int64_t>(hoursUse) * billingDemandKw;
  if (energy > std::numeric_limits<std::int32_t>::max() ||
      energy < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(energy);
}

std::optional<double> ValueAt(const ChartRequest& request, const ChartBill& bill, std::int16_t rate,
                              std::int32_t energyKwh) {
  const std::optional<double> total = bill(rate, energyKwh);
  if (!total || !std::isfinite(*total)) return std::nullopt;
  return ChartValue(request.quantity, *total, energyKwh);
}

double HoursUseOf(std::int32_t energyKwh, std::int32_t billingDemandKw) {
  // Without a billing demand there is no ratio to form, so any energy is placed at 0 hours use.
  return billingDemandKw != 0 ? static_cast<double>(energyKwh) / billingDemandKw : 0;
}

bool WithinHours(double hoursUse) {
  return hoursUse >= CHART_FIRST_HOURS && hoursUse <= CHART_LAST_HOURS;
}

// Values that set the scale of the value axis.
bool Scales(ChartQuantity quantity, double hoursUse) {
  return quantity == ChartQuantity::kTotalBill || hoursUse >= kAverageCostScaleFromHours;
}

}  // namespace

std::optional<double> ChartValue(ChartQuantity quantity, double payableTotal,
                                 std::int32_t energyKwh) {
  if (quantity == ChartQuantity::kTotalBill) return payableTotal;
  if (energyKwh == 0) return std::nullopt;
  // Dollars to cents: 60 dollars for 500 kWh is 60 / 500 * 100 = 12 cents per kWh.
  const double cents = payableTotal / energyKwh * 100;
  return std::isfinite(cents) ? std::optional<double>(cents) : std::nullopt;
}

ChartModel BuildChartModel(const ChartRequest& request, const ChartBill& bill) {
  ChartModel model;
  model.quantity = request.quantity;
  model.billingDemandKw = request.billingDemandKw;
  model.hoursAxis = ChooseTicksWithin(CHART_FIRST_HOURS, CHART_LAST_HOURS, kHoursIntervals);

  // Bills are shown from zero; average costs over the band they span.
  const bool fromZero = request.quantity == ChartQuantity::kTotalBill;
  // The crossed infinities let the first average cost replace both bounds; if none arrives, least
  // stays above greatest, which is tested before the axis is chosen.
  double least = fromZero ? 0 : std::numeric_limits<double>::infinity();
  double greatest = fromZero ? 0 : -std::numeric_limits<double>::infinity();
  auto widen = [&](double hoursUse, double value) {
    if (!Scales(request.quantity, hoursUse)) return;
    least = std::min(least, value);
    greatest = std::max(greatest, value);
  };

  for (const ChartRate& rate : request.rates) {
    ChartSeries series{rate, {}};
    for (int hours = CHART_FIRST_HOURS; hours <= CHART_LAST_HOURS; ++hours) {
      ChartPoint point{static_cast<double>(hours), std::nullopt};
      if (const std::optional<std::int32_t> energy = EnergyAt(hours, request.billingDemandKw)) {
        point.value = ValueAt(request, bill, rate.rate, *energy);
      }
      if (point.value) widen(point.hoursUse, *point.value);
      // A point is stored even without a value: TraceSeries finds an hour by its index, so a
      // skipped point would shift the rest of the curve.
      series.points.push_back(point);
    }
    model.series.push_back(std::move(series));
  }

  for (const BreakEvenEnergy& breakEven : request.breakEvens) {
    const double hoursUse = HoursUseOf(breakEven.energyKwh, request.billingDemandKw);
    if (!WithinHours(hoursUse)) continue;
    const std::optional<double> value =
        ValueAt(request, bill, breakEven.firstRate, breakEven.energyKwh);
    // Break-even values do not widen the axis, so a marker may lie off it; DrawMarker then leaves
    // it out.
    if (value) model.breakEvens.push_back({breakEven, {hoursUse, *value}});
  }

  if (const std::optional<double> value =
          ValueAt(request, bill, request.customerRate, request.customerEnergyKwh)) {
    const double hoursUse = HoursUseOf(request.customerEnergyKwh, request.billingDemandKw);
    // A customer beyond the chart's hours is still recorded but does not stretch the axis: 80,000
    // kWh at 100 kW is 800 hours use, past 744.
    model.customer =
        CustomerMarker{request.customerRate, {hoursUse, *value}, WithinHours(hoursUse)};
    if (model.customer->onChart) widen(hoursUse, *value);
  }

  if (least > greatest) least = greatest = 0;  // nothing to show
  model.valueAxis = ChooseTicks(least, greatest, kValueIntervals);
  // Must follow ChooseTicks, whose interval count need not divide the grid: 5 intervals grow to 6,
  // which divides 12.
  ExtendToDivide(model.valueAxis, CHART_VALUE_GRID_ROWS);
  return model;
}

}  // namespace torve
