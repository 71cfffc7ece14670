/*
 * Draws a request's average-cost chart as picture bytes and declares the size options for it.
 * CurvePicture first settles whether the format is a picture at all, then builds the chart model
 * from the request and hands it to the picture module with a title and the size.
 */
#include "cli/curve_picture.h"

#include <CLI/CLI.hpp>

#include "chart/chart_of_inputs.h"
#include "pictures/chart_picture.h"
#include "pictures/picture_module.h"
#include "state/constants.h"
#include "state/working_state.h"

namespace torve::cli {

namespace {

constexpr int kLargestSide = 10000;

std::string ChartTitle(const BillRequest& request) {
  std::string title = "Average cost at " + std::to_string(request.inputs.billingDemandKw) + " kW";
  if (!request.inputs.customerName.empty()) title += " for " + request.inputs.customerName;
  return title;
}

}  // namespace

void AddPictureOptions(CLI::App& command, PictureOptions& options) {
  command.add_option("--width", options.width, "Picture width (pixels for PNG, points otherwise)")
      ->check(CLI::Range(1, kLargestSide));
  command.add_option("--height", options.height, "Picture height")
      ->check(CLI::Range(1, kLargestSide));
}

std::optional<std::string> CurvePicture(const BillRequest& request, OutputFormat format,
                                        const PictureOptions& options) {
  // Formats are matched by name; one that names no picture ends here, before a chart model is
  // built.
  const std::optional<PictureFormat> picture = PictureFormatNamed(FormatName(format));
  if (!picture) return std::nullopt;
  // The rate names are those of a fresh WorkingState, not of the request.
  const ChartModel model = ChartOfInputs(request.family.rates, request.inputs, request.settings,
                                         WorkingState{}.rateNames, ChartQuantity::kAverageCost);
  return PictureModule().ChartPicture(model, ChartTitle(request), *picture, options.width,
                                      options.height);
}

}  // namespace torve::cli
