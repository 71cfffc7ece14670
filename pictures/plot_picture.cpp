/*
 * Draws a bar or line plot with its axes, labels and legend. PlotPicture hands Paint to
 * PictureBytes, which supplies the cairo context for the chosen format. Paint first works out the
 * two axes and a Frame, which converts data values to picture positions, then draws from back to
 * front: ground, title, grid, border, data, legend. Sizes follow from the picture's width and
 * height, so the layout scales with it.
 */
#include "pictures/plot_picture.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "chart/axis_ticks.h"
#include "chart/rate_styles.h"
#include "pictures/cairo_handles.h"
#include "pictures/picture_colours.h"
#include "pictures/picture_surface.h"

namespace torve {

namespace {

constexpr double kTitleSize = 0.045;  // of the height
constexpr double kLabelSize = 0.030;
constexpr double kLineWidth = 0.006;
constexpr int kValueIntervals = 8;
constexpr int kXIntervals = 10;
constexpr double kBarShare = 0.8;  // of its slot
constexpr std::int16_t kPlotStyle = 2;
constexpr PictureColour kMarkColour{0.85, 0.2, 0.1};

// Text through pango, anchored by its fractions of width and height at (x, y).
void Text(cairo_t* cr, std::string_view text, double size, double x, double y, double anchorX,
          double anchorY, bool bold = false) {
  // Pango measures in units of 1/PANGO_SCALE, hence the divisions below. An anchor of 0.5 centres
  // the text on the point, and 1 puts its right or lower edge there.
  const PangoLayoutHandle layout = TextLayout(cr, text, size, bold);
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout.get(), &width, &height);
  cairo_move_to(cr, x - anchorX * width / PANGO_SCALE, y - anchorY * height / PANGO_SCALE);
  pango_cairo_show_layout(cr, layout.get());
  // Drops the current point the text leaves behind; a following cairo_arc would otherwise draw a
  // line from it to the start of the arc.
  cairo_new_path(cr);
}

// The plot area and its axes. Y is turned over because cairo's y grows downwards: with top 15,
// bottom 80 and an axis from 0 to 10, the value 5 lands at 47.5. Both methods divide by the axis
// range, so high must differ from low.
struct Frame {
  double left, top, right, bottom;
  AxisTicks xAxis;
  AxisTicks yAxis;
  double X(double x) const {
    return left + (x - xAxis.low) / (xAxis.high - xAxis.low) * (right - left);
  }
  double Y(double y) const {
    return bottom - (y - yAxis.low) / (yAxis.high - yAxis.low) * (bottom - top);
  }
};

// Both ends start at 0, so the range given to ChooseTicks always includes the zero line the bars
// stand on. With no points, or all of them zero, it becomes 0 to 1.
AxisTicks ValueAxis(const PlotModel& plot) {
  double least = 0;
  double greatest = 0;
  for (const PlotPoint& point : plot.points) {
    least = std::min(least, point.y);
    greatest = std::max(greatest, point.y);
  }
  if (greatest == least) greatest = least + 1;
  return ChooseTicks(least, greatest, kValueIntervals);
}

// Bars get an axis of one unit per point, so bar i owns the slot from i to i + 1. The minimum of 1
// keeps the range from being empty when there are no points.
AxisTicks XAxis(const PlotModel& plot) {
  if (plot.kind == PlotKind::kBars || plot.points.empty()) {
    AxisTicks axis;
    axis.low = 0;
    axis.high = static_cast<double>(std::max<std::size_t>(plot.points.size(), 1));
    return axis;
  }
  double least = plot.points.front().x;
  double greatest = least;
  for (const PlotPoint& point : plot.points) {
    least = std::min(least, point.x);
    greatest = std::max(greatest, point.x);
  }
  // When all points share one x the range is widened by 1, so 5 becomes 5 to 6.
  return ChooseTicks(least, greatest == least ? least + 1 : greatest, kXIntervals);
}

void Paint(cairo_t* cr, const PlotModel& plot, double width, double height) {
  // Text and line sizes follow the height until the picture is narrower than 1.4 times its height,
  // then the width. At 800 x 400 unit is 560 and label 12, which is 3% of the height; at 420 x 400
  // they are 420 and 9.
  const double unit = std::min(width, height * 1.4);
  const double label = kLabelSize * unit / 1.4;
  SetRoleColour(cr, ROLE_CHART_GROUND);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  const Frame frame{width * 0.12,  height * 0.15, width * 0.95,
                    height * 0.80, XAxis(plot),   ValueAxis(plot)};
  SetRoleColour(cr, ROLE_CHART_TITLE);
  Text(cr, plot.title, kTitleSize * unit / 1.4, width / 2, height * 0.03, 0.5, 0, true);

  cairo_set_line_width(cr, kLineWidth * unit / 4);
  for (const double tick : frame.yAxis.values) {
    // The colour is set anew in each pass, since the tick's label changes it.
    SetRoleColour(cr, ROLE_CHART_GRID);
    cairo_move_to(cr, frame.left, frame.Y(tick));
    cairo_line_to(cr, frame.right, frame.Y(tick));
    cairo_stroke(cr);
    SetRoleColour(cr, ROLE_CHART_TEXT);
    Text(cr, TickLabel(tick, frame.yAxis.decimals), label, frame.left - label * 0.5, frame.Y(tick),
         1, 0.5);
  }
  if (plot.kind == PlotKind::kLine) {
    for (const double tick : frame.xAxis.values) {
      SetRoleColour(cr, ROLE_CHART_GRID);
      cairo_move_to(cr, frame.X(tick), frame.top);
      cairo_line_to(cr, frame.X(tick), frame.bottom);
      cairo_stroke(cr);
      SetRoleColour(cr, ROLE_CHART_TEXT);
      Text(cr, TickLabel(tick, frame.xAxis.decimals), label, frame.X(tick),
           frame.bottom + label * 0.4, 0.5, 0);
    }
  }
  SetRoleColour(cr, ROLE_CHART_TEXT);
  cairo_set_line_width(cr, kLineWidth * unit / 2.5);
  cairo_rectangle(cr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  cairo_stroke(cr);
  Text(cr, plot.xTitle, label, (frame.left + frame.right) / 2, frame.bottom + label * 2.4, 0.5, 0);
  Text(cr, plot.yTitle, label, width * 0.02, frame.top - label * 0.8, 0, 1);

  const PictureColour colour = StyleOfRate(kPlotStyle).picture;
  const double marker = label * 0.45;
  if (plot.kind == PlotKind::kBars) {
    for (std::size_t i = 0; i < plot.points.size(); ++i) {
      const PlotPoint& point = plot.points[i];
      const double slot = static_cast<double>(i);
      // The bar is centred in its slot: with a share of 0.8, bar 2 runs from 2.1 to 2.9.
      const double left = frame.X(slot + (1 - kBarShare) / 2);
      const double right = frame.X(slot + (1 + kBarShare) / 2);
      // A bar spans from zero to its value, whichever is higher on top: for -3 the top is at 0 and
      // the bottom at -3, so the rectangle's height is not negative.
      const double top = frame.Y(std::max(point.y, 0.0));
      const double bottom = frame.Y(std::min(point.y, 0.0));
      SetColour(cr, point.marked ? kMarkColour : colour);
      cairo_rectangle(cr, left, top, right - left, bottom - top);
      cairo_fill(cr);
      SetRoleColour(cr, ROLE_CHART_TEXT);
      Text(cr, point.label, label * 0.85, (left + right) / 2, frame.bottom + label * 0.4, 0.5, 0);
    }
  } else {
    SetColour(cr, colour);
    cairo_set_line_width(cr, kLineWidth * unit);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Points are joined in the order given, without sorting by x.
    for (std::size_t i = 0; i < plot.points.size(); ++i) {
      const double x = frame.X(plot.points[i].x);
      const double y = frame.Y(plot.points[i].y);
      if (i == 0) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
    cairo_stroke(cr);
    // Marks come after the stroke so that they lie on top of the line.
    SetColour(cr, kMarkColour);
    for (const PlotPoint& point : plot.points) {
      if (!point.marked) continue;
      cairo_arc(cr, frame.X(point.x), frame.Y(point.y), marker, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  if (!plot.markText.empty()) {
    // The legend needs both a text and at least one marked point, so it never explains a mark that
    // is not in the plot.
    const bool anyMarked = std::any_of(plot.points.begin(), plot.points.end(),
                                       [](const PlotPoint& point) { return point.marked; });
    if (anyMarked) {
      const double y = height * 0.93;
      SetColour(cr, kMarkColour);
      cairo_arc(cr, frame.left + marker, y, marker, 0, 2 * M_PI);
      cairo_fill(cr);
      SetRoleColour(cr, ROLE_CHART_TEXT);
      Text(cr, plot.markText, label, frame.left + marker * 3, y, 0, 0.5);
    }
  }
}

// The points' labels and values, as the SVG's description.
std::string Description(const PlotModel& plot) {
  std::string text = plot.yTitle + " by " + plot.xTitle + ":";
  for (const PlotPoint& point : plot.points) {
    text += " ";
    // A point without a label is named by its x, rounded to no decimals.
    text += point.label.empty() ? TickLabel(point.x, 0) : point.label;
    text += " " + TickLabel(point.y, 2) + (point.marked ? " (" + plot.markText + ")" : "") + ";";
  }
  return text;
}

}  // namespace

// PictureBytes runs the painter before it returns, so capturing the arguments by reference is
// enough.
std::string PlotPicture(const PlotModel& plot, PictureFormat format, int width, int height) {
  return PictureBytes(format, width, height, plot.title, Description(plot), "cannot draw the plot",
                      [&](cairo_t* cr) { Paint(cr, plot, width, height); });
}

}  // namespace torve
