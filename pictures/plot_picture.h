#pragma once

#include <string>

#include "pictures/chart_picture.h"
#include "pictures/plot_model.h"

namespace torve {

// The plot as a picture file's bytes: title, axes with round ticks, the bars
// or the line, the marked points and their legend. width and height as for
// ChartPicture. Throws std::runtime_error when cairo cannot draw.
std::string PlotPicture(const PlotModel& plot, PictureFormat format, int width, int height);

}  // namespace torve
