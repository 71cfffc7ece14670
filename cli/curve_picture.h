#pragma once

#include <optional>
#include <string>

#include "cli/bill_request.h"
#include "cli/output_format.h"

namespace CLI {
class App;
}

namespace torve::cli {

struct PictureOptions {
  int width = 960;  // pixels for PNG, points for SVG and PDF
  int height = 600;
};

// --width and --height of the pictures.
void AddPictureOptions(CLI::App& command, PictureOptions& options);

// The chart of the request's customer as a picture file, or nothing when the
// format is no picture format.
std::optional<std::string> CurvePicture(const BillRequest& request, OutputFormat format,
                                        const PictureOptions& options);

}  // namespace torve::cli
