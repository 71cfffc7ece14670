/*
 * Turns a finished impact or what-if report into a plot model and hands it to the picture module
 * at the size the options give. Both functions go the same way: the output format is looked up by
 * name among the picture formats, and when it is none of them they return nothing before any plot
 * is built. The impact report gives a bar per bucket, the what-if report a line of bill against
 * demand.
 */
#include "cli/analysis_pictures.h"

#include "compare/comparison_text.h"
#include "pictures/picture_module.h"
#include "pictures/plot_model.h"
#include "screen/shown_number.h"

namespace torve::cli {

namespace {

std::string EdgeText(double edge) {
  // A whole edge gets no decimals, another gets two: 5.0 survives the trip through an integer, 2.5
  // comes back as 2.
  return ShownNumberText(edge,
                         edge == static_cast<double>(static_cast<std::int64_t>(edge)) ? 0 : 2);
}

// "< -10", "-10 to -5", ">= 20": a bucket under its bar.
std::string BucketLabel(const ChangeBucket& bucket) {
  // A bucket open below must have an upper edge, since it is read unchecked here.
  if (!bucket.from) return "< " + EdgeText(*bucket.to);
  if (!bucket.to) return ">= " + EdgeText(*bucket.from);
  return EdgeText(*bucket.from) + " to " + EdgeText(*bucket.to);
}

}  // namespace

std::optional<std::string> ImpactPicture(const BillRequest& current, const ImpactReport& report,
                                         OutputFormat format, const PictureOptions& options) {
  const std::optional<PictureFormat> picture = PictureFormatNamed(FormatName(format));
  if (!picture) return std::nullopt;
  PlotModel plot;
  plot.kind = PlotKind::kBars;
  plot.title = "Bill change of " + std::to_string(report.distribution.customers) +
               " customers, family " + current.familyName + " to " + report.proposedDir;
  plot.xTitle = "Change of the bill (%)";
  plot.yTitle = "Customers";
  for (const ChangeBucket& bucket : report.distribution.buckets) {
    PlotPoint point;
    point.y = static_cast<double>(bucket.customers);
    point.label = BucketLabel(bucket);
    plot.points.push_back(point);
  }
  return PictureModule().PlotPicture(plot, *picture, options.width, options.height);
}

std::optional<std::string> ShavingPicture(const BillRequest& request, const WhatIfReport& report,
                                          OutputFormat format, const PictureOptions& options) {
  const std::optional<PictureFormat> picture = PictureFormatNamed(FormatName(format));
  if (!picture) return std::nullopt;
  PlotModel plot;
  plot.kind = PlotKind::kLine;
  plot.title = "Peak shaving at " + KwhText(request.inputs.energyKwh) + " kWh";
  if (!request.inputs.customerName.empty()) plot.title += " for " + request.inputs.customerName;
  plot.xTitle = "Billing demand (kW)";
  plot.yTitle = "Bill ($)";
  plot.markText = "the cheapest rate changes";
  // Walked backwards, so the report's last row becomes the first point.
  for (auto row = report.shaving.rbegin(); row != report.shaving.rend(); ++row) {
    PlotPoint point;
    point.x = row->demandKw;
    // Cast before the division, so that 12345 cents give 123.45 and not 123.
    point.y = static_cast<double>(row->cents) / 100;
    point.marked = row->cheapestChanges;
    plot.points.push_back(point);
  }
  return PictureModule().PlotPicture(plot, *picture, options.width, options.height);
}

}  // namespace torve::cli
