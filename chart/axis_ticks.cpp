#include "chart/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace torve {

namespace {

constexpr double kSteps[] = {1, 2, 2.5, 5, 10};

// The smallest round step that covers the span in the given number of steps.
double RoundStep(double span, int intervals) {
  const double raw = span / intervals;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : kSteps) {
    if (factor * magnitude >= raw * (1 - 1e-12)) return factor * magnitude;
  }
  return 10 * magnitude;
}

// The fewest decimals that write the step exactly (2.5 needs one).
int DecimalsFor(double step) {
  constexpr int kMostDecimals = 12;
  for (int decimals = 0; decimals < kMostDecimals; ++decimals) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) return decimals;
  }
  return kMostDecimals;
}

// Whole multiples of the step, so that 0.1 * 3 is written 0.3.
double TickValue(double first, long index, const AxisTicks& axis) {
  const double value = first + static_cast<double>(index) * axis.step;
  const double scale = std::pow(10.0, axis.decimals);
  return std::round(value * scale) / scale;
}

}  // namespace

AxisTicks ChooseTicks(double least, double greatest, int maxIntervals) {
  const int intervals = std::max(1, maxIntervals);
  if (greatest < least) std::swap(least, greatest);
  double span = greatest - least;
  if (!(span > 0)) {
    // One value: an axis of one round step from zero or around the value.
    span = least == 0 ? 1 : std::fabs(least);
  }
  double step = RoundStep(span, intervals);
  AxisTicks axis;
  for (;;) {
    axis.low = std::floor(least / step) * step;
    axis.high = std::ceil(greatest / step) * step;
    if (axis.high <= axis.low) axis.high = axis.low + step;
    // Rounding out both ends may need one step more than the span did.
    if (std::lround((axis.high - axis.low) / step) <= intervals) break;
    step = RoundStep(step * 1.01, 1);  // the next round step
  }
  axis.step = step;
  axis.decimals = DecimalsFor(step);
  const long count = std::lround((axis.high - axis.low) / step);
  for (long i = 0; i <= count; ++i) axis.values.push_back(TickValue(axis.low, i, axis));
  return axis;
}

void ExtendToDivide(AxisTicks& axis, int count) {
  if (count < 1 || axis.values.empty()) return;
  while (count % static_cast<int>(axis.values.size() - 1) != 0) {
    const long next = static_cast<long>(axis.values.size());
    axis.values.push_back(TickValue(axis.low, next, axis));
    axis.high = axis.values.back();
  }
}

AxisTicks ChooseTicksWithin(double low, double high, int maxIntervals) {
  if (high < low) std::swap(low, high);
  AxisTicks axis;
  axis.low = low;
  axis.high = high > low ? high : low + 1;
  axis.step = RoundStep(axis.high - axis.low, std::max(1, maxIntervals));
  axis.decimals = DecimalsFor(axis.step);
  const double first = std::ceil(axis.low / axis.step - 1e-9) * axis.step;
  for (long i = 0;; ++i) {
    const double value = TickValue(first, i, axis);
    if (value > axis.high + axis.step * 1e-9) break;
    axis.values.push_back(value);
  }
  return axis;
}

std::string TickLabel(double value, int decimals) {
  const char* suffix = "";
  if (std::fabs(value) >= 1e8) {
    value /= 1e6;
    suffix = "M";
    decimals = 0;
  } else if (std::fabs(value) >= 1e5) {
    value /= 1e3;
    suffix = "k";
    decimals = 0;
  }
  if (value == 0) value = 0;  // no "-0"
  char text[32];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, value, suffix);
  return text;
}

}  // namespace torve
