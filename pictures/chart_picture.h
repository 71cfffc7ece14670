#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_model.h"

namespace torve {

enum class PictureFormat { kSvg, kPng, kPdf };

// "svg", "png" or "pdf".
std::optional<PictureFormat> PictureFormatNamed(std::string_view name);

// The chart as a picture file's bytes, drawn by one routine for every
// format: curves, legend, axes with their ticks, the break-even points and
// the customer's point. width and height are pixels for PNG and points
// (1/72 inch) for SVG and PDF. The SVG carries the title and the legend's
// names as its title and description; the PDF names the title in its
// metadata. Throws std::runtime_error when cairo cannot draw.
std::string ChartPicture(const ChartModel& model, const std::string& title, PictureFormat format,
                         int width, int height);

}  // namespace torve
