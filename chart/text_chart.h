#pragma once

#include <array>
#include <optional>
#include <string>

#include "chart/chart_model.h"
#include "platform/video_memory.h"
#include "ui/worksheet_layout.h"

namespace torve {

// The chart drawn in text cells over the worksheet's bill area (screen rows
// 10 to 25): a title row, thirteen rows of curves in half-block cells (each
// cell two picture rows of two colours) with the legend beside them, the
// hours-use axis and its labels. Without colours every rate has its own mark
// instead, one per cell.
inline constexpr int TEXT_CHART_TOP_ROW = PANEL_FIRST_ROW;
inline constexpr int TEXT_CHART_ROWS = 16;

using TextChartRow = std::array<Cell, kScreenColumns>;
using TextChart = std::array<TextChartRow, TEXT_CHART_ROWS>;

// The picture's geometry, for the renderer and its tests.
// The value axis runs from the lower half of the bottom row to the lower
// half of the top row, so that every tick falls on a whole row.
inline constexpr int TEXT_PLOT_ROWS = CHART_VALUE_GRID_ROWS + 1;
inline constexpr int TEXT_PLOT_SUBROWS = 2 * TEXT_PLOT_ROWS;
inline constexpr int TEXT_AXIS_SUBROWS = 2 * CHART_VALUE_GRID_ROWS;
inline constexpr int TEXT_PLOT_COLUMNS = 57;
inline constexpr int TEXT_PLOT_FIRST_COLUMN = 9;  // screen column of 0 hours use
inline constexpr int TEXT_PLOT_FIRST_ROW = 11;    // screen row of the top picture row
inline constexpr int TEXT_LEGEND_COLUMN = 67;

// The plot column (0 to TEXT_PLOT_COLUMNS - 1) of an hours use, nearest.
int PlotColumnOfHours(double hoursUse);

// Where a value falls on the value axis: a picture row counted from the
// bottom (0 for the axis's low end, TEXT_AXIS_SUBROWS for its high end, one
// more for up to half a row above it), or above or below the plot.
struct PlotHeight {
  enum class Place { kBelow, kOn, kAbove } place = Place::kOn;
  int subrow = 0;
};
PlotHeight PlotHeightOfValue(double value, const AxisTicks& axis);

// The screen row of a picture row counted from the bottom.
inline int ScreenRowOfSubrow(int subrow) {
  return TEXT_PLOT_FIRST_ROW + (TEXT_PLOT_SUBROWS - 1 - subrow) / 2;
}

TextChart RenderTextChart(const ChartModel& model, const std::string& title, bool colour);

}  // namespace torve
