#pragma once

#include <string>
#include <vector>

namespace torve {

// An axis from low to high with round tick values: every tick is a multiple
// of step (1, 2, 2.5 or 5 times a power of ten), low and high are ticks themselves.
struct AxisTicks {
  double low = 0;
  double high = 1;
  double step = 1;
  std::vector<double> values;
  int decimals = 0;  // places a tick label needs to tell the ticks apart
};

// Round ticks covering [least, greatest] in at most maxIntervals steps (at
// least 1). An empty or degenerate range still gives an axis of one step;
// values that are not finite are left out by the caller.
AxisTicks ChooseTicks(double least, double greatest, int maxIntervals);

// Adds steps at the top until the number of intervals divides count, so
// that the ticks fall on a grid of count rows.
void ExtendToDivide(AxisTicks& axis, int count);

// Round ticks inside a fixed range [low, high]: the axis keeps its ends and
// its ticks are the multiples of the step between them.
AxisTicks ChooseTicksWithin(double low, double high, int maxIntervals);

// A tick's label: the value with the axis's decimals; from 100000 on in
// thousands ("150k") and from 100 million on in millions ("250M").
std::string TickLabel(double value, int decimals);

}  // namespace torve
