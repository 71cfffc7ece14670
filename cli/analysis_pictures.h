#pragma once

#include <optional>
#include <string>

#include "cli/curve_picture.h"
#include "cli/impact_report.h"
#include "cli/whatif_output.h"

namespace torve::cli {

// The histogram of an impact report's percent change as a picture file, or
// nothing when the format is no picture format.
std::optional<std::string> ImpactPicture(const BillRequest& current, const ImpactReport& report,
                                         OutputFormat format, const PictureOptions& options);

// The peak-shaving curve of a what-if report (the bill at each demand, the
// points where the cheapest rate changes marked), or nothing as above.
std::optional<std::string> ShavingPicture(const BillRequest& request, const WhatIfReport& report,
                                          OutputFormat format, const PictureOptions& options);

}  // namespace torve::cli
