#pragma once

#include <functional>
#include <string>

#include "chart/chart_model.h"
#include "ui/colour_roles.h"

typedef struct _cairo cairo_t;

namespace torve {

// A text of the chart placed at (x, y): anchorX 0 for its left end, 0.5
// its middle, 1 its right end; y is its baseline.
struct ChartText {
  std::string text;  // UTF-8
  double x = 0;
  double y = 0;
  double size = 0;
  double anchorX = 0;
  bool bold = false;
  std::int16_t role = ROLE_CHART_TEXT;  // its colour
};
// Where the chart's texts go instead of being drawn (an SVG's text elements).
using ChartTextSink = std::function<void(const ChartText&)>;

// Draws the chart into a box of width x height user units from the origin;
// its texts through pango, or handed to texts when given.
void PaintChart(cairo_t* cr, const ChartModel& model, const std::string& title, double width,
                double height, const ChartTextSink& texts = {});

// Names of the legend's entries, in order: the rates, then the markers shown.
std::string LegendText(const ChartModel& model);

}  // namespace torve
