#include "pictures/chart_painter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "chart/rate_styles.h"
#include "pictures/cairo_handles.h"
#include "pictures/picture_colours.h"
#include "state/bill_result.h"

namespace torve {

namespace {

constexpr double kTitleSize = 0.045;  // of the height
constexpr double kLabelSize = 0.030;
constexpr double kLineWidth = 0.006;
constexpr std::string_view kHoursTitle = "Hours use (hours)";
constexpr std::string_view kAverageCostTitle = "Cents per kWh ";  // and what it is of
constexpr std::string_view kTotalBillTitle = "Total bill ($)";
constexpr std::string_view kBreakEvenText = "break-even";
constexpr std::string_view kCustomerText = "customer";
constexpr std::string_view kAtEdgeText = "off the chart";  // held at its edge
constexpr std::string_view kCutText = "cut off";

// Text as text, through pango, anchored by its fractions of width and height
// at (x, y): 0 left or top, 0.5 centre, 1 right or bottom; each text in its
// role's colour, all laid out in one pango context. Handed to a sink, a text
// needs only its line's height and baseline: the font's at that size and
// weight, whatever the text (the pictures have one font), so one text of each
// is laid out.
class TextPainter {
 public:
  TextPainter(cairo_t* cr, const ChartTextSink& sink) : cr_(cr), sink_(sink), layouts_(cr) {}
  void operator()(std::string_view text, double size, double x, double y, double anchorX,
                  double anchorY) const {
    Show(text, size, x, y, anchorX, anchorY, ROLE_CHART_TEXT, false);
  }
  void Title(std::string_view text, double size, double x, double y, double anchorX,
             double anchorY) const {
    Show(text, size, x, y, anchorX, anchorY, ROLE_CHART_TITLE, true);
  }

 private:
  struct Line {
    double size;
    bool bold;
    int height;    // pango units
    int baseline;  // from the top, pango units
  };

  void Show(std::string_view text, double size, double x, double y, double anchorX, double anchorY,
            std::int16_t role, bool bold) const {
    if (sink_) {
      const Line line = LineOf(text, size, bold);
      const double top = y - anchorY * line.height / PANGO_SCALE;
      sink_({std::string(text), x, top + static_cast<double>(line.baseline) / PANGO_SCALE, size,
             anchorX, bold, role});
      return;
    }
    PangoLayout* const layout = layouts_.Of(text, size, bold);
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    SetRoleColour(cr_, role);
    cairo_move_to(cr_, x - anchorX * width / PANGO_SCALE, y - anchorY * height / PANGO_SCALE);
    pango_cairo_show_layout(cr_, layout);
    cairo_new_path(cr_);
  }

  Line LineOf(std::string_view text, double size, bool bold) const {
    for (const Line& line : lines_) {
      if (line.size == size && line.bold == bold) return line;
    }
    PangoLayout* const layout = layouts_.Of(text, size, bold);
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    return lines_.emplace_back(Line{size, bold, height, pango_layout_get_baseline(layout)});
  }

  cairo_t* cr_;
  const ChartTextSink& sink_;
  // Caches of what is laid out: filled as the chart is drawn.
  mutable TextLayouts layouts_;
  mutable std::vector<Line> lines_;
};

// Maps the model's axes onto the plot's box. On each axis high and low must differ, as their
// difference is the divisor. Cairo's y grows downwards, so Y counts up from the bottom. The model
// is held by reference and must outlive the plot.
struct Plot {
  double left, top, right, bottom;
  const ChartModel& model;
  double X(double hours) const {
    return left + (hours - model.hoursAxis.low) / (model.hoursAxis.high - model.hoursAxis.low) *
                      (right - left);
  }
  double Y(double value) const {
    return bottom - (value - model.valueAxis.low) / (model.valueAxis.high - model.valueAxis.low) *
                        (bottom - top);
  }
};

void Dash(cairo_t* cr, const RateStyle& style, double lineWidth) {
  std::array<double, 4> dashes{};
  for (int i = 0; i < style.dashCount; ++i) {
    dashes[static_cast<std::size_t>(i)] = style.dashes[static_cast<std::size_t>(i)] * lineWidth;
  }
  cairo_set_dash(cr, dashes.data(), style.dashCount, 0);
}

// A triangle with its point at (x, y), pointing up, down or right.
void Pointer(cairo_t* cr, double x, double y, double r, ChartEdge edge) {
  switch (edge) {
    case ChartEdge::kBelow:
      cairo_move_to(cr, x, y + r);
      cairo_line_to(cr, x - r, y - r);
      cairo_line_to(cr, x + r, y - r);
      break;
    case ChartEdge::kBeyond:
      cairo_move_to(cr, x + r, y);
      cairo_line_to(cr, x - r, y - r);
      cairo_line_to(cr, x - r, y + r);
      break;
    default:
      cairo_move_to(cr, x, y - r);
      cairo_line_to(cr, x - r, y + r);
      cairo_line_to(cr, x + r, y + r);
  }
  cairo_close_path(cr);
}

void CustomerDot(cairo_t* cr, double x, double y, double r) {
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  SetRoleColour(cr, ROLE_CHART_CUSTOMER);
  cairo_fill_preserve(cr);
  SetRoleColour(cr, ROLE_CHART_MARKER);
  cairo_set_line_width(cr, r * 0.45);
  cairo_stroke(cr);
}

// A break-even held at the edge it is beyond: the marker's outline, filled
// with the ground.
void HollowMarker(cairo_t* cr, double r) {
  SetRoleColour(cr, ROLE_CHART_GROUND);
  cairo_fill_preserve(cr);
  SetRoleColour(cr, ROLE_CHART_MARKER);
  cairo_set_line_width(cr, r * 0.4);
  cairo_stroke(cr);
}

// Only builds the path, with r from the centre to each corner; the caller sets the colour and
// fills.
void Diamond(cairo_t* cr, double x, double y, double r) {
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x + r, y);
  cairo_line_to(cr, x, y + r);
  cairo_line_to(cr, x - r, y);
  cairo_close_path(cr);
}

// Where the chart's parts go in its box, and the sizes they scale with.
struct ChartFrame {
  double width;
  double height;
  double unit;    // the box's size the texts and lines follow
  double label;   // the size of the labels and legend texts
  double marker;  // a marker's half width
  Plot plot;
  double LineWidth() const { return kLineWidth * unit; }
};

ChartFrame FrameOf(const ChartModel& model, double width, double height) {
  const double unit = std::min(width, height * 1.4);
  const double label = kLabelSize * unit / 1.4;
  return {width, height,       unit,
          label, label * 0.45, {width * 0.10, height * 0.15, width * 0.80, height * 0.84, model}};
}

void PaintGround(cairo_t* cr, const ChartFrame& frame) {
  SetRoleColour(cr, ROLE_CHART_GROUND);
  cairo_rectangle(cr, 0, 0, frame.width, frame.height);
  cairo_fill(cr);
}

void PaintTitle(const TextPainter& text, const std::string& title, const ChartFrame& frame) {
  text.Title(title, kTitleSize * frame.unit / 1.4, frame.width / 2, frame.height * 0.03, 0.5, 0);
}

// A grid line across the plot at each tick of both axes, and the tick's label.
void PaintGrid(cairo_t* cr, const TextPainter& text, const ChartModel& model,
               const ChartFrame& frame) {
  const Plot& plot = frame.plot;
  const double label = frame.label;
  const auto gridLine = [cr](double x0, double y0, double x1, double y1) {
    SetRoleColour(cr, ROLE_CHART_GRID);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
  };
  cairo_set_line_width(cr, frame.LineWidth() / 4);
  for (const double tick : model.valueAxis.values) {
    gridLine(plot.left, plot.Y(tick), plot.right, plot.Y(tick));
    text(TickLabel(tick, model.valueAxis.decimals), label, plot.left - label * 0.5, plot.Y(tick), 1,
         0.5);
  }
  for (const double tick : model.hoursAxis.values) {
    gridLine(plot.X(tick), plot.top, plot.X(tick), plot.bottom);
    text(TickLabel(tick, model.hoursAxis.decimals), label, plot.X(tick), plot.bottom + label * 0.4,
         0.5, 0);
  }
}

// The plot's frame and the titles of its two axes.
void PaintAxes(cairo_t* cr, const TextPainter& text, const ChartModel& model,
               const ChartFrame& frame) {
  const Plot& plot = frame.plot;
  const double label = frame.label;
  SetRoleColour(cr, ROLE_CHART_TEXT);
  cairo_set_line_width(cr, frame.LineWidth() / 2.5);
  cairo_rectangle(cr, plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top);
  cairo_stroke(cr);
  text(kHoursTitle, label, (plot.left + plot.right) / 2, plot.bottom + label * 2, 0.5, 0);
  const std::string valueTitle =
      model.quantity == ChartQuantity::kAverageCost
          ? std::string(kAverageCostTitle) + std::string(AVERAGE_OF_BILL_PAID_TEXT)
          : std::string(kTotalBillTitle);
  text(valueTitle, label, frame.width * 0.02, plot.top - label * 0.8, 0, 1);
}

// One rate's curve as a path, broken where its value is undefined.
void TraceCurve(cairo_t* cr, const ChartSeries& series, const ChartFrame& frame) {
  const Plot& plot = frame.plot;
  bool drawing = false;
  for (const ChartPoint& point : series.points) {
    if (!point.value) {
      drawing = false;
      continue;
    }
    // Far above the axis a point is held just over it, for a steep entry.
    const double y = std::max(plot.Y(*point.value), plot.top - frame.height);
    if (drawing) {
      cairo_line_to(cr, plot.X(point.hoursUse), y);
    } else {
      cairo_move_to(cr, plot.X(point.hoursUse), y);
      drawing = true;
    }
  }
}

// Every rate's curve in its colour and dash, clipped to the plot.
void PaintCurves(cairo_t* cr, const ChartModel& model, const ChartFrame& frame) {
  const Plot& plot = frame.plot;
  cairo_save(cr);
  cairo_rectangle(cr, plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top);
  cairo_clip(cr);
  cairo_set_line_width(cr, frame.LineWidth());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const ChartSeries& series : model.series) {
    const RateStyle style = StyleOfRate(series.rate.rate);
    SetColour(cr, style.picture);
    Dash(cr, style, frame.LineWidth());
    TraceCurve(cr, series, frame);
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_restore(cr);
}

// Markers over the plot's edges: where a curve comes back from above the
// axis, the break-evens (those off the axes held at the edge, hollow), the
// customer.
void PaintMarkers(cairo_t* cr, const ChartModel& model, const ChartFrame& frame) {
  const Plot& plot = frame.plot;
  const double marker = frame.marker;
  for (const ChartSeries& series : model.series) {
    SetColour(cr, StyleOfRate(series.rate.rate).picture);
    for (const double hours : series.cuts) {
      Pointer(cr, plot.X(hours), plot.top - marker, marker, ChartEdge::kAbove);
      cairo_fill(cr);
    }
  }
  for (const BreakEvenMarker& breakEven : model.breakEvens) {
    SetRoleColour(cr, ROLE_CHART_MARKER);
    Diamond(cr, plot.X(breakEven.at.hoursUse), plot.Y(breakEven.at.value), marker);
    if (breakEven.at.edge == ChartEdge::kInside) {
      cairo_fill(cr);
    } else {
      HollowMarker(cr, marker);
    }
  }
  if (CustomerOnChart(model)) {
    CustomerDot(cr, plot.X(model.customer->at.hoursUse), plot.Y(model.customer->at.value), marker);
  }
}

// The legend right of the plot, a row for each entry: its swatch, drawn by
// the caller at SwatchMiddle(), then its name.
class LegendRows {
 public:
  LegendRows(const TextPainter& text, const ChartFrame& frame)
      : text_(text),
        label_(frame.label),
        left_(frame.plot.right + frame.label),
        top_(frame.plot.top),
        swatch_(frame.label * 2.2) {}

  double SwatchLeft() const { return left_; }
  double SwatchRight() const { return left_ + swatch_; }
  double SwatchMiddle() const { return left_ + swatch_ / 2; }
  double RowMiddle() const { return top_ + label_ / 2; }

  // The entry's name after its swatch; the next entry goes below.
  void Name(std::string_view name) {
    text_(name, label_, SwatchRight() + label_ * 0.4, RowMiddle(), 0, 0.5);
    top_ += label_ * 1.6;
  }

 private:
  const TextPainter& text_;
  double label_;
  double left_;
  double top_;
  double swatch_;
};

void PaintLegend(cairo_t* cr, const TextPainter& text, const ChartModel& model,
                 const ChartFrame& frame) {
  LegendRows rows(text, frame);
  const double marker = frame.marker;
  for (const ChartSeries& series : model.series) {
    const RateStyle style = StyleOfRate(series.rate.rate);
    SetColour(cr, style.picture);
    cairo_set_line_width(cr, frame.LineWidth());
    Dash(cr, style, frame.LineWidth());
    cairo_move_to(cr, rows.SwatchLeft(), rows.RowMiddle());
    cairo_line_to(cr, rows.SwatchRight(), rows.RowMiddle());
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    rows.Name(series.rate.name);
  }
  if (!model.breakEvens.empty()) {
    SetRoleColour(cr, ROLE_CHART_MARKER);
    Diamond(cr, rows.SwatchMiddle(), rows.RowMiddle(), marker);
    cairo_fill(cr);
    rows.Name(kBreakEvenText);
  }
  if (AnyBreakEvenAtEdge(model)) {
    SetRoleColour(cr, ROLE_CHART_MARKER);
    Diamond(cr, rows.SwatchMiddle(), rows.RowMiddle(), marker);
    HollowMarker(cr, marker);
    rows.Name(kAtEdgeText);
  }
  if (AnyCurveCut(model)) {
    SetRoleColour(cr, ROLE_CHART_MARKER);
    Pointer(cr, rows.SwatchMiddle(), rows.RowMiddle(), marker, ChartEdge::kAbove);
    cairo_fill(cr);
    rows.Name(kCutText);
  }
  if (CustomerOnChart(model)) {
    CustomerDot(cr, rows.SwatchMiddle(), rows.RowMiddle(), marker);
    rows.Name(kCustomerText);
  }
}

}  // namespace

std::string LegendText(const ChartModel& model) {
  std::string text;
  for (const ChartSeries& series : model.series) text += series.rate.name + ", ";
  if (!model.breakEvens.empty()) text += std::string(kBreakEvenText) + ", ";
  if (CustomerOnChart(model)) text += std::string(kCustomerText) + ", ";
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

void PaintChart(cairo_t* cr, const ChartModel& model, const std::string& title, double width,
                double height, const ChartTextSink& texts) {
  const TextPainter text(cr, texts);
  const ChartFrame frame = FrameOf(model, width, height);
  PaintGround(cr, frame);
  PaintTitle(text, title, frame);
  PaintGrid(cr, text, model, frame);
  PaintAxes(cr, text, model, frame);
  PaintCurves(cr, model, frame);
  PaintMarkers(cr, model, frame);
  PaintLegend(cr, text, model, frame);
}

}  // namespace torve
