#pragma once

#include <string>

#include "chart/chart_model.h"

typedef struct _cairo cairo_t;

namespace torve {

// Draws the chart into a box of width x height user units from the origin.
void PaintChart(cairo_t* cr, const ChartModel& model, const std::string& title, double width,
                double height);

// Names of the legend's entries, in order: the rates, then the markers shown.
std::string LegendText(const ChartModel& model);

}  // namespace torve
