#include "chart/text_chart.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chart/rate_styles.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::Put;

constexpr std::uint8_t kText = 0x17;      // white on blue
constexpr std::uint8_t kMono = 0x07;      // white on black
constexpr std::uint8_t kMarker = 0x1F;    // bright white on blue
constexpr std::uint8_t kCustomer = 0x1D;  // light magenta on blue
constexpr std::uint8_t kSmallCurve = 0x1B;  // light cyan on blue

// screenRow must not be above the chart's top row: the difference would be negative and the cast
// would turn it into a huge index.
const TextChartRow& RowOf(const TextChart& chart, int screenRow) {
  return chart[static_cast<std::size_t>(screenRow - TEXT_CHART_TOP_ROW)];
}

std::string TextOf(const TextChartRow& row) {
  std::string text;
  for (const Cell& cell : row) text += static_cast<char>(cell.character);
  return text;
}

// One character per cell, so a row's colours can be compared in a single check and edited with Put
// like its text.
std::string AttributesOf(const TextChartRow& row) {
  std::string attributes;
  for (const Cell& cell : row) attributes += static_cast<char>(cell.attribute);
  return attributes;
}

ChartSeries Curve(std::int16_t rate, const char* name, std::function<double(int)> value) {
  ChartSeries series{{rate, name}, {}, {}};
  for (int hours = 0; hours <= 744; ++hours) series.points.push_back({double(hours), value(hours)});
  return series;
}

// A value axis of 0 to 12 in steps of 2: tick 2k on screen row 23 - 2k.
ChartModel Fixture() {
  ChartModel model;
  model.hoursAxis = ChooseTicksWithin(0, 744, 8);
  model.valueAxis = ChooseTicks(0, 12, 6);
  return model;
}

// Positions go to the nearest column: 6.64 hours is 0.4998 of a step and stays at 0, while 6.65 is
// 0.5005 and moves to 1. Hours outside the month are held at the first or last column.
TEST(TextChart, HoursToPlotColumns) {
  struct Case {
    double hours;
    int column;
  };
  // 744 hours over 56 column steps: 13.29 hours a column.
  const Case kCases[] = {{0, 0},    {6.64, 0}, {6.65, 1}, {372, 28},
                         {744, 56}, {-5, 0},   {900, 56}, {100, 8}};
  for (const Case& c : kCases) EXPECT_EQ(PlotColumnOfHours(c.hours), c.column) << c.hours;
}

// A value goes to the nearest half row, and two half rows share a screen row, the even one below:
// 6.3 is 12.6 half rows, so 13, the upper half of row 17. Row 11 has a spare half above the axis
// end, which is why 12.3 is still on the chart while 12.76, rounding to 26, is above it.
TEST(TextChart, ValuesToHalfRows) {
  using Place = PlotHeight::Place;
  struct Case {
    double value;
    Place place;
    int subrow;
    int screenRow;
  };
  // 0 to 12 over 24 half rows: half a unit a half row.
  const Case kCases[] = {
      {0, Place::kOn, 0, 23},     {0.2, Place::kOn, 0, 23},    {0.3, Place::kOn, 1, 23},
      {6, Place::kOn, 12, 17},    {6.3, Place::kOn, 13, 17},   {12, Place::kOn, 24, 11},
      {12.2, Place::kOn, 24, 11}, {12.3, Place::kOn, 25, 11},  {12.76, Place::kAbove, 25, 0},
      {-0.2, Place::kOn, 0, 23},  {-0.3, Place::kBelow, 0, 0},
  };
  const AxisTicks axis = ChooseTicks(0, 12, 6);
  for (const Case& c : kCases) {
    const PlotHeight height = PlotHeightOfValue(c.value, axis);
    EXPECT_EQ(height.place, c.place) << c.value;
    // A value off the chart has no meaningful screen row; the zeros in those cases are fillers.
    if (c.place != Place::kOn) continue;
    EXPECT_EQ(height.subrow, c.subrow) << c.value;
    EXPECT_EQ(ScreenRowOfSubrow(height.subrow), c.screenRow) << c.value;
  }
}

TEST(TextChart, EveryRateHasItsOwnColourAndMark) {
  for (std::int16_t a = 1; a <= 4; ++a) {
    const RateStyle style = StyleOfRate(a);
    EXPECT_GE(style.screenColour, 9) << "bright on the blue ground, rate " << a;
    EXPECT_NE(style.mark, 'X') << "the break-even marker";
    EXPECT_GE(style.mark, ' ');
    EXPECT_LT(style.mark, 127) << "ASCII, shown in any locale";
    for (std::int16_t b = 1; b < a; ++b) {
      EXPECT_NE(style.screenColour, StyleOfRate(b).screenColour) << a << " " << b;
      EXPECT_NE(style.mark, StyleOfRate(b).mark) << a << " " << b;
    }
  }
  // Styles repeat every four rates in both directions, so a rate number outside 1 to 4 still gets
  // a valid style.
  EXPECT_EQ(StyleOfRate(5).mark, StyleOfRate(1).mark);
  EXPECT_EQ(StyleOfRate(0).mark, StyleOfRate(4).mark);
}

TEST(TextChart, AxesAndTicks) {
  const TextChart chart = RenderTextChart(Fixture(), " Title", true);
  const std::string blank(80, ' ');
  EXPECT_EQ(TextOf(RowOf(chart, 10)), Put(blank, 1, " Title"));
  for (int row = 11; row <= 23; ++row) {
    const bool tick = (23 - row) % 2 == 0;
    const std::string label = tick ? std::to_string(23 - row) : "";
    // Labels end in column 7, right against the axis in column 8, so a longer label starts further
    // left.
    std::string expected = Put(blank, 8 - static_cast<int>(label.size()), label);
    expected = Put(expected, 8, tick ? "\xB4" : "\xB3");
    EXPECT_EQ(TextOf(RowOf(chart, row)), expected) << "row " << row;
    EXPECT_EQ(AttributesOf(RowOf(chart, row)), std::string(80, static_cast<char>(kText)));
  }
  std::string axis = Put(blank, 8, "\xC0" + std::string(57, '\xC4'));
  // Ticks stand at column 9 plus the plot column of their hours: 100 hours is 7.53 steps, which
  // rounds to 8 and gives column 17.
  for (const int column : {9, 17, 24, 32, 39, 47, 54, 62}) axis = Put(axis, column, "\xC1");
  EXPECT_EQ(TextOf(RowOf(chart, 24)), axis);
  std::string labels = blank;
  labels = Put(labels, 9, "0");
  // Three digits start one column before their tick, which centres the label on it.
  labels = Put(labels, 16, "100");
  labels = Put(labels, 23, "200");
  labels = Put(labels, 31, "300");
  labels = Put(labels, 38, "400");
  labels = Put(labels, 46, "500");
  labels = Put(labels, 53, "600");
  labels = Put(labels, 61, "700");
  labels = Put(labels, 67, "hours use");
  EXPECT_EQ(TextOf(RowOf(chart, 25)), labels);
}

TEST(TextChart, CurvesInHalfBlocksOrMarks) {
  ChartModel model = Fixture();
  model.series.push_back(Curve(1, "Small", [](int) { return 6; }));
  const std::string blank(80, ' ');

  const TextChart colour = RenderTextChart(model, "", true);
  // Value 6 is the lower half of row 17, the row of tick 6; the rate's own
  // mark every eight columns along it.
  std::string curve(57, '\xDC');
  for (std::size_t column = 4; column < curve.size(); column += 8) curve[column] = '+';
  EXPECT_EQ(TextOf(RowOf(colour, 17)), Put(Put(blank, 7, "6\xB4"), 9, curve));
  EXPECT_EQ(AttributesOf(RowOf(colour, 17)), Put(std::string(80, static_cast<char>(kText)), 9,
                                                 std::string(57, static_cast<char>(kSmallCurve))));
  EXPECT_EQ(TextOf(RowOf(colour, 11)), Put(Put(blank, 6, "12\xB4"), 67, "\xDB\xDB Small"));
  EXPECT_EQ(RowOf(colour, 11)[66].attribute, kSmallCurve);

  const TextChart mono = RenderTextChart(model, "", false);
  EXPECT_EQ(TextOf(RowOf(mono, 17)), Put(Put(blank, 7, "6\xB4"), 9, std::string(57, '+')));
  EXPECT_EQ(AttributesOf(RowOf(mono, 17)), std::string(80, static_cast<char>(kMono)));
  EXPECT_EQ(TextOf(RowOf(mono, 11)), Put(Put(blank, 6, "12\xB4"), 67, "++ Small"));
}

TEST(TextChart, TwoCurvesShareACell) {
  ChartModel model = Fixture();
  model.series.push_back(Curve(1, "Small", [](int) { return 6.5; }));  // upper half of row 17
  model.series.push_back(Curve(2, "Medium", [](int) { return 6; }));   // lower half of row 17
  const TextChart chart = RenderTextChart(model, "", true);
  const Cell cell = RowOf(chart, 17)[19];
  EXPECT_EQ(cell.character, 0xDF);
  // Small's light cyan over the dark twin of Medium's yellow (brown).
  EXPECT_EQ(cell.attribute, 0x6B);
}

// The curve drops from 1000 to 2 between neighbouring columns, and without the fill it would seem
// to start in mid-air. Where it runs level again, from column 9 of the plot on, just the lower
// half of row 21 is set.
TEST(TextChart, ACurveFallingInFromAboveIsUnbroken) {
  ChartModel model = Fixture();
  model.series.push_back(Curve(1, "Small", [](int hours) { return hours < 100 ? 1000 : 2; }));
  const TextChart chart = RenderTextChart(model, "", true);
  // Plot column 7 is 93 hours use (above the axis), column 8 is 106 (value
  // 2, the lower half of row 21): that column is filled up to the top edge.
  for (int row = 11; row <= 23; ++row) {
    EXPECT_EQ(RowOf(chart, row)[15].character, ' ') << "row " << row;
    EXPECT_EQ(RowOf(chart, row)[16].character, row <= 21 ? 0xDB : ' ') << "row " << row;
    EXPECT_EQ(RowOf(chart, row)[17].character, row == 21 ? 0xDC : ' ') << "row " << row;
  }
}

// The expected cell follows the same rounding as the curves: 60 hours is 4.52 steps, so plot
// column 5 and screen column 14. A value of 13 is beyond the top half row and gets no marker at
// all.
TEST(TextChart, MarkersAtTheirCells) {
  struct Case {
    double hours;
    double value;
    int row;  // 0: not drawn
    int column;
  };
  const Case kCases[] = {
      {60, 6, 17, 14}, {744, 12, 11, 65}, {0, 0, 23, 9}, {300, 13, 0, 0}, {400, 6.3, 17, 39},
  };
  for (const Case& c : kCases) {
    ChartModel model = Fixture();
    model.breakEvens.push_back({{.firstRate = 1, .secondRate = 2}, {c.hours, c.value}});
    const TextChart chart = RenderTextChart(model, "", true);
    // Looks at the whole plot area, so a second or misplaced marker fails as surely as an absent
    // one.
    for (int row = 11; row <= 23; ++row) {
      for (int column = 9; column <= 65; ++column) {
        const Cell cell = RowOf(chart, row)[static_cast<std::size_t>(column - 1)];
        const bool marked = row == c.row && column == c.column;
        EXPECT_EQ(cell.character == 'X', marked) << c.hours << " h at " << row << "," << column;
        if (marked) {
          EXPECT_EQ(cell.attribute, kMarker);
        }
      }
    }
  }
}

TEST(TextChart, CustomerOnTheCurveAndInTheLegend) {
  ChartModel model = Fixture();
  model.series.push_back(Curve(1, "Small", [](int) { return 6; }));
  model.breakEvens.push_back({{.firstRate = 1, .secondRate = 2}, {60, 6}});
  model.customer = CustomerMarker{1, {200, 6}, true};
  const TextChart chart = RenderTextChart(model, "", true);
  // 200 hours is 15.05 steps, so plot column 15, screen column 24 and index 23. The marker
  // replaces the curve's half block in that cell.
  EXPECT_EQ(RowOf(chart, 17)[23].character, 0xFE);
  EXPECT_EQ(RowOf(chart, 17)[23].attribute, kCustomer);
  // The legend begins in column 67, so cutting at index 66 leaves its 14 characters.
  EXPECT_EQ(TextOf(RowOf(chart, 13)).substr(66), "X  break-even ");
  EXPECT_EQ(TextOf(RowOf(chart, 14)).substr(66), "\xFE  customer   ");
  EXPECT_EQ(TextOf(RowOf(chart, 15)).substr(66), "   at 200 h   ");

  // Once the customer is off the chart its legend entry goes too, although the model still holds
  // the marker.
  model.customer->onChart = false;
  const TextChart off = RenderTextChart(model, "", true);
  EXPECT_EQ(TextOf(RowOf(off, 14)).substr(66), std::string(14, ' '));
}

// A curve that rises or falls exactly two half rows from one column to the
// next fills the half row between. Plot column 28 is 372 hours use, 29 is
// 385, 44 is 585 and 45 is 598: value 6 (the lower half of row 17) up to 7
// (the lower half of row 16) at column 29, and back down at column 45.
TEST(TextChart, ACurveJumpingTwoHalfRowsIsUnbroken) {
  ChartModel model = Fixture();
  model.series.push_back(
      Curve(1, "Small", [](int hours) { return hours >= 380 && hours < 590 ? 7 : 6; }));
  const TextChart chart = RenderTextChart(model, "", true);
  // A row's cells from screen column 1.
  const int rising = TEXT_PLOT_FIRST_COLUMN + 29 - 1;
  const int falling = TEXT_PLOT_FIRST_COLUMN + 45 - 1;
  // (The columns before, 28 and 44, carry the rate's mark.)
  EXPECT_EQ(RowOf(chart, 17)[rising - 2].character, 0xDC);
  EXPECT_EQ(RowOf(chart, 17)[rising].character, 0xDF) << "the half row between, rising";
  EXPECT_EQ(RowOf(chart, 16)[rising].character, 0xDC);
  EXPECT_EQ(RowOf(chart, 16)[falling - 2].character, 0xDC);
  EXPECT_EQ(RowOf(chart, 16)[falling].character, ' ');
  EXPECT_EQ(RowOf(chart, 17)[falling].character, 0xDB) << "the half row between, falling";
}

}  // namespace
}  // namespace torve
