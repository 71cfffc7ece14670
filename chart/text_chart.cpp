/*
 * Draws a chart model into a grid of character cells. Later cells overwrite earlier ones, so the
 * order in RenderTextChart decides what stays visible: title and axes, curves, cuts, break-evens,
 * the customer, then the legend. In colour a character cell holds two picture rows, shown with
 * half blocks; without colour each curve is a trail of its own mark. Curves, ticks and markers get
 * their heights from PlotHeightOfValue, which keeps them aligned with one another. Picture rows
 * count upwards from the bottom of the plot.
 */
#include "chart/text_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "chart/rate_styles.h"
#include "platform/console.h"
#include "ui/colour_roles.h"

namespace torve {

namespace {

// The codes from 179 up are line and block characters of the PC's code page 437; the others are
// plain ASCII.
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kUpperHalf = 223;
constexpr std::uint8_t kLowerHalf = 220;
constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kVerticalLine = 179;
constexpr std::uint8_t kTickOnVertical = 180;
constexpr std::uint8_t kCorner = 192;
constexpr std::uint8_t kHorizontalLine = 196;
constexpr std::uint8_t kTickOnHorizontal = 193;
constexpr std::uint8_t kBreakEvenMark = 'X';
constexpr std::uint8_t kAboveMark = '^';   // a marker held at the top edge
constexpr std::uint8_t kBelowMark = 'v';   // at the bottom edge
constexpr std::uint8_t kBeyondMark = '>';  // at the right edge, past the last hours
constexpr std::uint8_t kCutMark = '~';     // where a curve comes back from above the axis
constexpr int kMarkEvery = 8;              // plot columns between a curve's marks
// Together with the spacing above, this puts marks at plot columns 4, 12, 20 and so on.
constexpr int kFirstMarkColumn = 4;
constexpr std::uint8_t kCustomerMark = 254;  // small square

constexpr int kLabelWidth = 7;
// The axis line stands directly left of the plot and directly below it, so moving the plot moves
// both axes and their labels.
constexpr int kAxisColumn = TEXT_PLOT_FIRST_COLUMN - 1;
constexpr int kAxisRow = TEXT_PLOT_FIRST_ROW + TEXT_PLOT_ROWS;
constexpr int kHoursLabelRow = kAxisRow + 1;
constexpr int kHoursTitleColumn = TEXT_LEGEND_COLUMN;
constexpr std::string_view kHoursTitle = "hours use";
constexpr std::string_view kBreakEvenText = "break-even";
constexpr std::string_view kAtEdgeText = "off: at edge";
constexpr std::string_view kCutText = "cut off";
constexpr std::string_view kCustomerText = "customer";
constexpr std::string_view kCustomerHoursPrefix = "at ";
constexpr std::string_view kHoursUnit = " h";
constexpr int kLegendTextColumn = TEXT_LEGEND_COLUMN + 3;

// The attribute bytes of the chart's own parts, from their colour roles.
struct Palette {
  std::uint8_t text;
  std::uint8_t title;
  std::uint8_t marker;
  std::uint8_t customer;
};

Palette PaletteOf(bool colour) {
  // Filled by position, and the fields share one type, so the compiler would not notice if the
  // order here stopped matching the struct.
  return {AttributeOfRole(ROLE_CHART_TEXT, colour), AttributeOfRole(ROLE_CHART_TITLE, colour),
          AttributeOfRole(ROLE_CHART_MARKER, colour), AttributeOfRole(ROLE_CHART_CUSTOMER, colour)};
}

// A curve's colour on the chart's ground (colour palette only).
std::uint8_t OnGround(int foreground) {
  return AttributeOf(foreground, ColourPairOfRole(ROLE_CHART_GROUND, true).background);
}

// Screen colours are unsigned, so no curve's colour can equal this.
constexpr int kNoPixel = -1;

// The grid being drawn, addressed by screen row and by column from 1, as the layout constants are.
// It starts as blanks in the text attribute.
class Canvas {
 public:
  Canvas(const Palette& palette) : palette_(palette) {
    for (TextChartRow& row : chart_) row.fill(Cell{kBlank, palette.text});
  }

  void Put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    const int r = row - TEXT_CHART_TOP_ROW;
    // Cells outside the chart are dropped, so a long rate name or a label near the border needs no
    // check by the caller.
    if (r < 0 || r >= TEXT_CHART_ROWS || column < 1 || column > kScreenColumns) return;
    chart_[static_cast<std::size_t>(r)][static_cast<std::size_t>(column - 1)] =
        Cell{character, attribute};
  }
  // Writes a text from a column on and gives the column after it.
  int Write(int row, int column, std::string_view text, std::uint8_t attribute) {
    // The column moves on even for characters that Put drops, so the returned column can lie past
    // the screen's edge.
    for (const char c : text) Put(row, column++, static_cast<std::uint8_t>(c), attribute);
    return column;
  }

  const Palette& palette() const { return palette_; }
  const TextChart& chart() const { return chart_; }

 private:
  Palette palette_;
  TextChart chart_{};
};

// The picture rows a curve covers in each plot column: its own height there
// and, where it rises or falls steeply, the rows down or up to its height in
// the column before, so that the curve stays unbroken.
template <typename Plot>
void TraceSeries(const ChartSeries& series, const AxisTicks& valueAxis, Plot plot) {
  // The picture row in the column before, or nothing at the start and after a gap, so that no line
  // is drawn across hours without a value.
  std::optional<int> previous;
  for (int column = 0; column < TEXT_PLOT_COLUMNS; ++column) {
    // The first column stands for the first hours and the last column for the last. With 61
    // columns, one column would be 12.4 hours and column 5 would be hour 62.
    const double hours = CHART_FIRST_HOURS + static_cast<double>(column) *
                                                 (CHART_LAST_HOURS - CHART_FIRST_HOURS) /
                                                 (TEXT_PLOT_COLUMNS - 1);
    // Rounded to the nearest priced hour. This works as an index because a series has one point
    // per whole hour from the first on.
    const auto index = static_cast<std::size_t>(std::lround(hours - CHART_FIRST_HOURS));
    const std::optional<double> value =
        index < series.points.size() ? series.points[index].value : std::nullopt;
    if (!value) {
      previous.reset();
      continue;
    }
    const PlotHeight height = PlotHeightOfValue(*value, valueAxis);
    // Off the axis the curve is held just outside it, to enter from the edge.
    const int subrow = height.place == PlotHeight::Place::kAbove   ? TEXT_PLOT_SUBROWS
                       : height.place == PlotHeight::Place::kBelow ? -1
                                                                   : height.subrow;
    int from = subrow;
    int to = subrow;
    // Neighbouring rows touch already, so just larger jumps are filled, up to but not including
    // the previous row. From row 3 to 8 this column covers 4 to 8; from 8 down to 3 it covers 3 to
    // 7.
    if (previous && std::abs(*previous - subrow) > 1) {
      from = std::min(subrow, *previous + 1);
      to = std::max(subrow, *previous - 1);
    }
    // The rows held outside the plot are clipped here. Two columns in a row above the axis draw
    // nothing, while a drop from above to row 5 fills from 5 to the top row.
    for (int s = std::max(from, 0); s <= std::min(to, TEXT_PLOT_SUBROWS - 1); ++s) {
      plot(column, s);
    }
    // Kept unclipped, so that the next column knows the curve was outside.
    previous = subrow;
  }
}

void DrawColourCurves(Canvas& canvas, const ChartModel& model) {
  // The curves are gathered here before anything is drawn, because one character cell may have to
  // show two of them. Where they share a picture row, the later series wins.
  std::array<std::array<int, TEXT_PLOT_COLUMNS>, TEXT_PLOT_SUBROWS> pixels;
  for (auto& row : pixels) row.fill(kNoPixel);
  for (const ChartSeries& series : model.series) {
    const int colour = StyleOfRate(series.rate.rate).screenColour;
    TraceSeries(series, model.valueAxis, [&](int column, int subrow) {
      pixels[static_cast<std::size_t>(subrow)][static_cast<std::size_t>(column)] = colour;
    });
  }
  for (int column = 0; column < TEXT_PLOT_COLUMNS; ++column) {
    // Takes the picture rows in pairs, the even one being the lower half of the cell, so the
    // number of picture rows must be even or the read of subrow + 1 would pass the end.
    for (int subrow = 0; subrow < TEXT_PLOT_SUBROWS; subrow += 2) {
      const int lower = pixels[static_cast<std::size_t>(subrow)][static_cast<std::size_t>(column)];
      const int upper =
          pixels[static_cast<std::size_t>(subrow + 1)][static_cast<std::size_t>(column)];
      if (lower == kNoPixel && upper == kNoPixel) continue;
      // An upper half block shows its foreground in the upper half and its background in the
      // lower. It serves for an upper curve alone and for two different curves in one cell.
      std::uint8_t character = kUpperHalf;
      std::uint8_t attribute = 0;
      // With just the lower half taken, the lower half block lets the curve keep its bright colour
      // as foreground and leaves the chart's ground above it.
      if (upper == kNoPixel) {
        character = kLowerHalf;
        attribute = OnGround(lower);
      } else if (lower == kNoPixel) {
        attribute = OnGround(upper);
      } else if (lower == upper) {
        character = kFullBlock;
        attribute = OnGround(upper);
      } else {
        // A ground can only be one of the eight dark colours: the lower
        // curve shows in the dark twin of its colour.
        attribute = AttributeOf(upper, lower);
      }
      canvas.Put(ScreenRowOfSubrow(subrow), TEXT_PLOT_FIRST_COLUMN + column, character, attribute);
    }
  }
  // Each curve's own mark now and then along it, so that no curve is told by
  // its colour alone.
  for (const ChartSeries& series : model.series) {
    const RateStyle style = StyleOfRate(series.rate.rate);
    // Runs after the blocks are drawn, since a mark replaces the whole cell.
    for (int column = kFirstMarkColumn; column < TEXT_PLOT_COLUMNS; column += kMarkEvery) {
      // The same rounding as in TraceSeries, so the mark sits at the curve's own height in this
      // column and not somewhere on a joining stroke.
      const std::size_t index = static_cast<std::size_t>(
          std::lround(static_cast<double>(column) * (CHART_LAST_HOURS - CHART_FIRST_HOURS) /
                      (TEXT_PLOT_COLUMNS - 1)));
      if (index >= series.points.size() || !series.points[index].value) continue;
      const PlotHeight height = PlotHeightOfValue(*series.points[index].value, model.valueAxis);
      // Where the curve is off the axis there is nothing to mark.
      if (height.place != PlotHeight::Place::kOn) continue;
      canvas.Put(ScreenRowOfSubrow(height.subrow), TEXT_PLOT_FIRST_COLUMN + column,
                 static_cast<std::uint8_t>(style.mark), OnGround(style.screenColour));
    }
  }
}

// Where a curve comes back from above the axis, a mark on the top row.
void DrawCuts(Canvas& canvas, const ChartModel& model, bool colour) {
  for (const ChartSeries& series : model.series) {
    const std::uint8_t attribute =
        colour ? OnGround(StyleOfRate(series.rate.rate).screenColour) : canvas.palette().text;
    for (const double hours : series.cuts) {
      // Placed on the top row whatever the height of the point, as that is where the curve enters
      // the plot.
      canvas.Put(TEXT_PLOT_FIRST_ROW, TEXT_PLOT_FIRST_COLUMN + PlotColumnOfHours(hours), kCutMark,
                 attribute);
    }
  }
}

// A marker held at an edge shows the direction it lies in instead of its own character. This can
// happen to the customer too: an average cost below 48 hours use does not widen the axis and may
// lie above it.
std::uint8_t EdgeMark(ChartEdge edge, std::uint8_t inside) {
  switch (edge) {
    case ChartEdge::kAbove:
      return kAboveMark;
    case ChartEdge::kBelow:
      return kBelowMark;
    case ChartEdge::kBeyond:
      return kBeyondMark;
    case ChartEdge::kInside:
      break;
  }
  return inside;
}

void DrawMarkedCurves(Canvas& canvas, const ChartModel& model) {
  for (const ChartSeries& series : model.series) {
    const auto mark = static_cast<std::uint8_t>(StyleOfRate(series.rate.rate).mark);
    // Two picture rows that fall in one cell simply write the same mark twice. Where curves meet
    // in a cell, the later series shows.
    TraceSeries(series, model.valueAxis, [&](int column, int subrow) {
      canvas.Put(ScreenRowOfSubrow(subrow), TEXT_PLOT_FIRST_COLUMN + column, mark,
                 canvas.palette().text);
    });
  }
}

void DrawMarker(Canvas& canvas, const ChartModel& model, const ChartMarker& at,
                std::uint8_t character, std::uint8_t attribute) {
  // The model has already held the value within the axis, so an edge marker is placed by the
  // edge's value and not by its true one.
  const PlotHeight height = PlotHeightOfValue(at.value, model.valueAxis);
  if (height.place != PlotHeight::Place::kOn) return;
  canvas.Put(ScreenRowOfSubrow(height.subrow),
             TEXT_PLOT_FIRST_COLUMN + PlotColumnOfHours(at.hoursUse), EdgeMark(at.edge, character),
             attribute);
}

void DrawValueAxis(Canvas& canvas, const AxisTicks& axis) {
  const std::uint8_t text = canvas.palette().text;
  for (int row = TEXT_PLOT_FIRST_ROW; row < kAxisRow; ++row) {
    canvas.Put(row, kAxisColumn, kVerticalLine, text);
  }
  for (const double tick : axis.values) {
    // Ticks use the curves' own mapping, so a curve passing through a tick value is drawn on that
    // tick's row.
    const PlotHeight height = PlotHeightOfValue(tick, axis);
    if (height.place != PlotHeight::Place::kOn) continue;
    const int row = ScreenRowOfSubrow(height.subrow);
    std::string label = TickLabel(tick, axis.decimals);
    // Cut from the right, so that a long label cannot start further left than the space kept for
    // labels.
    if (label.size() > static_cast<std::size_t>(kLabelWidth)) label.resize(kLabelWidth);
    // Set flush against the axis: a label of 4 characters starts 4 columns left of it.
    canvas.Write(row, kAxisColumn - static_cast<int>(label.size()), label, text);
    canvas.Put(row, kAxisColumn, kTickOnVertical, text);
  }
}

void DrawHoursAxis(Canvas& canvas, const AxisTicks& axis) {
  const std::uint8_t text = canvas.palette().text;
  canvas.Put(kAxisRow, kAxisColumn, kCorner, text);
  for (int column = 0; column < TEXT_PLOT_COLUMNS; ++column) {
    canvas.Put(kAxisRow, TEXT_PLOT_FIRST_COLUMN + column, kHorizontalLine, text);
  }
  // Drawn after the line, because each tick replaces a piece of it.
  for (const double tick : axis.values) {
    const int column = TEXT_PLOT_FIRST_COLUMN + PlotColumnOfHours(tick);
    canvas.Put(kAxisRow, column, kTickOnHorizontal, text);
    const std::string label = TickLabel(tick, axis.decimals);
    // Centred under the tick: a label of three characters starts one column to its left, one of
    // two characters starts right at it.
    canvas.Write(kHoursLabelRow, column - static_cast<int>(label.size() - 1) / 2, label, text);
  }
  canvas.Write(kHoursLabelRow, kHoursTitleColumn, kHoursTitle, text);
}

// The legend stands right of the curves, one row for each of its entries.
void DrawLegend(Canvas& canvas, const ChartModel& model, bool colour) {
  const Palette& palette = canvas.palette();
  // Moves down as entries are written, so an entry that does not apply leaves no empty row.
  int row = TEXT_PLOT_FIRST_ROW;
  for (const ChartSeries& series : model.series) {
    const RateStyle style = StyleOfRate(series.rate.rate);
    for (int column = TEXT_LEGEND_COLUMN; column < TEXT_LEGEND_COLUMN + 2; ++column) {
      // The sample is a solid block in the curve's colour, or the mark itself where the curves are
      // drawn with marks.
      if (colour) {
        canvas.Put(row, column, kFullBlock, OnGround(style.screenColour));
      } else {
        canvas.Put(row, column, static_cast<std::uint8_t>(style.mark), palette.text);
      }
    }
    canvas.Write(row++, kLegendTextColumn, series.rate.name, palette.text);
  }
  ++row;
  if (!model.breakEvens.empty()) {
    canvas.Put(row, TEXT_LEGEND_COLUMN, kBreakEvenMark, palette.marker);
    canvas.Write(row++, kLegendTextColumn, kBreakEvenText, palette.text);
  }
  if (AnyBreakEvenAtEdge(model)) {
    // Two of the edge marks stand as examples for all three. They take two columns, yet the text
    // starts one column earlier than for the rates, directly after them.
    canvas.Put(row, TEXT_LEGEND_COLUMN, kBeyondMark, palette.marker);
    canvas.Put(row, TEXT_LEGEND_COLUMN + 1, kAboveMark, palette.marker);
    canvas.Write(row++, kLegendTextColumn - 1, kAtEdgeText, palette.text);
  }
  if (AnyCurveCut(model)) {
    canvas.Put(row, TEXT_LEGEND_COLUMN, kCutMark, palette.text);
    canvas.Write(row++, kLegendTextColumn - 1, kCutText, palette.text);
  }
  if (CustomerOnChart(model)) {
    canvas.Put(row, TEXT_LEGEND_COLUMN, kCustomerMark, palette.customer);
    canvas.Write(row++, kLegendTextColumn, kCustomerText, palette.text);
    char hours[32];
    // Rounded to a whole hour: 100,000 kWh at 300 kW is 333.33 hours and reads "at 333 h". The
    // customer is known to exist here, since CustomerOnChart has tested it.
    std::snprintf(hours, sizeof hours, "%.0f", model.customer->at.hoursUse);
    canvas.Write(row, kLegendTextColumn,
                 std::string(kCustomerHoursPrefix) + hours + std::string(kHoursUnit), palette.text);
  }
}

}  // namespace

int PlotColumnOfHours(double hoursUse) {
  const double scaled = (hoursUse - CHART_FIRST_HOURS) * (TEXT_PLOT_COLUMNS - 1) /
                        (CHART_LAST_HOURS - CHART_FIRST_HOURS);
  // The last hours fall on the last column; hours outside the range are held at the nearer end, so
  // the result is always a column of the plot.
  return std::clamp(static_cast<int>(std::lround(scaled)), 0, TEXT_PLOT_COLUMNS - 1);
}

PlotHeight PlotHeightOfValue(double value, const AxisTicks& axis) {
  const double span = axis.high - axis.low;
  // Counts from 0 at the low end to TEXT_AXIS_SUBROWS at the high end. If that were 36, the value
  // 5 on an axis from 0 to 20 would be row 9. The axis must have a high above its low, or this
  // divides by zero.
  const long subrow = std::lround((value - axis.low) / span * TEXT_AXIS_SUBROWS);
  // Tested after rounding, so a value below the axis by less than half a picture row still counts
  // as on it.
  if (subrow < 0) return {PlotHeight::Place::kBelow, 0};
  if (subrow > TEXT_PLOT_SUBROWS - 1) return {PlotHeight::Place::kAbove, TEXT_PLOT_SUBROWS - 1};
  return {PlotHeight::Place::kOn, static_cast<int>(subrow)};
}

TextChart RenderTextChart(const ChartModel& model, const std::string& title, bool colour) {
  Canvas canvas(PaletteOf(colour));
  canvas.Write(TEXT_CHART_TOP_ROW, 1, title, canvas.palette().title);
  // Carries the title's attribute to the end of the row, so that a short title still gives a full
  // bar.
  for (int column = static_cast<int>(title.size()) + 1; column <= kScreenColumns; ++column) {
    canvas.Put(TEXT_CHART_TOP_ROW, column, kBlank, canvas.palette().title);
  }
  DrawValueAxis(canvas, model.valueAxis);
  DrawHoursAxis(canvas, model.hoursAxis);
  if (colour) {
    DrawColourCurves(canvas, model);
  } else {
    DrawMarkedCurves(canvas, model);
  }
  // Must follow the curves, which may already have filled the same cells of the top row.
  DrawCuts(canvas, model, colour);
  for (const BreakEvenMarker& marker : model.breakEvens) {
    DrawMarker(canvas, model, marker.at, kBreakEvenMark, canvas.palette().marker);
  }
  // Drawn after the break-evens, so the customer stays visible where both fall in one cell.
  if (CustomerOnChart(model)) {
    DrawMarker(canvas, model, model.customer->at, kCustomerMark, canvas.palette().customer);
  }
  DrawLegend(canvas, model, colour);
  return canvas.chart();
}

}  // namespace torve
