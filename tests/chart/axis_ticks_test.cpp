/*
 * Checks how chart axes get round tick values, in two ways: ChooseTicks widens the range to whole
 * steps, while ChooseTicksWithin keeps the ends and places ticks inside them. ExtendToDivide then
 * lengthens a finished axis to suit a grid of rows, and TickLabel turns a value into short text
 * using the decimals the axis calls for.
 */
#include "chart/axis_ticks.h"

#include <gtest/gtest.h>

#include <vector>

namespace torve {
namespace {

struct TickCase {
  double least;
  double greatest;
  int maxIntervals;
  std::vector<double> ticks;
  int decimals;
};

// Awkward ranges: nothing to show, a narrow band far from zero, a range
// across zero, huge bills, an end that lies on a step, one interval only.
TEST(AxisTicks, RoundTicksCoverTheRange) {
  // The steps are 1, 2, 2.5 or 5 times a power of ten, the smallest that stays within
  // maxIntervals. For 0 to 12.34 a step of 2 would need seven intervals, so 2.5 is used. A range
  // of no width still gets one interval, reversed ends are put in order, and a limit of 0 works
  // like 1.
  const TickCase kCases[] = {
      {0, 12.34, 6, {0, 2.5, 5, 7.5, 10, 12.5}, 1},
      {0, 10, 5, {0, 2, 4, 6, 8, 10}, 0},
      {0, 0, 6, {0, 0.2}, 1},
      {7, 7, 4, {6, 8}, 0},
      {9.87, 10.03, 5, {9.85, 9.9, 9.95, 10, 10.05}, 2},
      {-3, 7, 5, {-5, -2.5, 0, 2.5, 5, 7.5}, 1},
      {0, 1e6, 6, {0, 2e5, 4e5, 6e5, 8e5, 1e6}, 0},
      {0, 0.00013, 3, {0, 0.00005, 0.0001, 0.00015}, 5},
      {12, 3, 4, {2.5, 5, 7.5, 10, 12.5}, 1},
      {0, 99, 1, {0, 100}, 0},
      {0, 99, 0, {0, 100}, 0},
  };
  for (const TickCase& c : kCases) {
    const AxisTicks axis = ChooseTicks(c.least, c.greatest, c.maxIntervals);
    ASSERT_EQ(axis.values.size(), c.ticks.size()) << c.least << ".." << c.greatest;
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
      EXPECT_DOUBLE_EQ(axis.values[i], c.ticks[i]) << c.least << ".." << c.greatest << " #" << i;
    }
    EXPECT_DOUBLE_EQ(axis.low, c.ticks.front());
    EXPECT_DOUBLE_EQ(axis.high, c.ticks.back());
    EXPECT_EQ(axis.decimals, c.decimals) << c.least << ".." << c.greatest;
    // min and max are needed because one case gives its ends in reverse.
    EXPECT_LE(axis.low, std::min(c.least, c.greatest));
    EXPECT_GE(axis.high, std::max(c.least, c.greatest));
  }
}

TEST(AxisTicks, FixedRangeKeepsItsEnds) {
  const AxisTicks hours = ChooseTicksWithin(0, 744, 8);
  EXPECT_EQ(hours.low, 0);
  EXPECT_EQ(hours.high, 744);
  // The last tick is 700, since 800 would lie outside the fixed end of 744.
  EXPECT_EQ(hours.values, (std::vector<double>{0, 100, 200, 300, 400, 500, 600, 700}));

  const AxisTicks shifted = ChooseTicksWithin(3, 21, 4);
  EXPECT_EQ(shifted.values, (std::vector<double>{5, 10, 15, 20}));
}

TEST(AxisTicks, ExtendedToAGridOfRows) {
  AxisTicks five = ChooseTicks(0, 10, 5);  // 0, 2, ... 10: five intervals
  ExtendToDivide(five, 12);
  EXPECT_EQ(five.values, (std::vector<double>{0, 2, 4, 6, 8, 10, 12}));
  EXPECT_EQ(five.high, 12);

  AxisTicks four = ChooseTicks(0, 8, 4);
  // Four intervals already divide 12 rows, so the axis must come back unchanged.
  ExtendToDivide(four, 12);
  EXPECT_EQ(four.values, (std::vector<double>{0, 2, 4, 6, 8}));
}

TEST(AxisTicks, LabelsStayShort) {
  struct LabelCase {
    double value;
    int decimals;
    const char* label;
  };
  // Negative zero loses its sign. 99999 is written in full, while 150000 is shortened, which keeps
  // these labels to five characters or fewer.
  const LabelCase kCases[] = {
      {12, 0, "12"},       {2.5, 1, "2.5"},   {0.3, 1, "0.3"},
      {-0.0, 1, "0.0"},    {-5, 0, "-5"},     {99999, 0, "99999"},
      {150000, 0, "150k"}, {1e6, 0, "1000k"}, {2.5e8, 0, "250M"},
  };
  for (const LabelCase& c : kCases) EXPECT_EQ(TickLabel(c.value, c.decimals), c.label) << c.value;
}

}  // namespace
}  // namespace torve
