/*
 * Provides the curve subcommand: it resolves the bill options to a request, computes the
 * average-cost curve and writes it as a table, CSV, JSON or a picture. AddCurveCommand ties the
 * options to the parser, and its callback hands them to RunCurve once they are parsed.
 * CurveDocument gives the same JSON for a request that is already resolved, without options or
 * output.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "billing/average_cost_table.h"
#include "cli/bill_request.h"
#include "cli/csv_writer.h"
#include "cli/curve_picture.h"
#include "cli/help_formatter.h"
#include "cli/output_format.h"
#include "cli/quoted_bill.h"
#include "cli/result_json.h"
#include "cli/subcommands.h"
#include "engine/average_cost_curve.h"
#include "engine/rate_method.h"

namespace torve::cli {

namespace {

constexpr int kCents = 2;
// The names stand in the order in which CurveCsv adds its fields; a change to one needs the same
// change in the other.
constexpr std::string_view kCsvColumns =
    "hours_use,energy_kwh,total_bill,average_cost_cents_per_kwh,minimum_bill\n";

struct CurveOptions {
  BillOptions bill;
  OutputFormat format = OutputFormat::kText;
  std::string output;
  PictureOptions picture;
};

std::string CurveCsv(const AverageCostCurve& curve) {
  std::string text(kCsvColumns);
  for (const CurvePoint& point : curve.points) {
    // Each point builds its own line, and str() adds the LF; the heading brings its own.
    text += CsvLine()
                .Integer(point.hoursUse)
                .Integer(point.energyKwh)
                .Shown(point.totalBill, kCents)
                .Shown(point.averageCostCents, kCents)
                .Flag(point.minimumBill)
                .str();
  }
  return text;
}

Json CurveJson(const BillRequest& request, const AverageCostCurve& curve) {
  Json points = Json::array();
  for (const CurvePoint& point : curve.points) {
    points.push_back({{"hours_use", point.hoursUse},
                      {"energy_kwh", point.energyKwh},
                      {"total_bill", MoneyJson(point.totalBill)},
                      {"average_cost_cents_per_kwh", MoneyJson(point.averageCostCents)},
                      {"minimum_bill", point.minimumBill}});
  }
  const BillInputs& inputs = request.inputs;
  Json json = VersionedJson();
  json["family"] = request.familyName;
  // The demand is taken from the computed curve, the rate and method from the request.
  json["demand_kw"] = curve.billingDemandKw;
  json["rate"] = inputs.selectedRate;
  json["rate_name"] = RateScheduleName(request, inputs.selectedRate);
  json["method"] = MethodKey({inputs.selectedRate, request.settings.calcMethod});
  json["points"] = points;
  return json;
}

int RunCurve(const CurveOptions& options, CommandLine& commandLine) {
  // Comes before the request is resolved and the curve computed.
  RefuseBinaryOnTerminal(options.format, options.output, commandLine);
  const BillRequest request = ResolveBillRequest(options.bill);
  NoteAll(commandLine, request.notes);
  std::string bytes;
  // An empty result means the format is no picture, and only then is the curve computed here;
  // CurvePicture works from the request itself.
  if (std::optional<std::string> picture = CurvePicture(request, options.format, options.picture)) {
    bytes = std::move(*picture);
  } else {
    const AverageCostCurve curve =
        ComputeAverageCostCurve(request.family.rates, request.inputs, request.settings);
    switch (options.format) {
      case OutputFormat::kCsv:
        bytes = CurveCsv(curve);
        break;
      case OutputFormat::kJson:
        bytes = DocumentText(CurveJson(request, curve));
        break;
      // Takes kTable and also kText, the value the options start with.
      default:
        bytes = AverageCostTableText(curve);
        break;
    }
  }
  // Called only when bytes is complete, so an exception on the way leaves no half-written result.
  WriteOutput(options.output, bytes, commandLine.out);
  return EXIT_DONE;
}

}  // namespace

Json CurveDocument(const BillRequest& request) {
  return CurveJson(request,
                   ComputeAverageCostCurve(request.family.rates, request.inputs, request.settings));
}

void AddCurveCommand(CLI::App& torve, CommandLine& commandLine) {
  // The parser fills these options after this function has returned, so the callback shares their
  // ownership; commandLine is held by reference and must outlive the parsing.
  auto options = std::make_shared<CurveOptions>();
  CLI::App* curve = torve.add_subcommand(
      "curve", "The average-cost table of Ctrl+F4: the bill at hours uses 0 to 700");
  curve->footer(ExamplesFooter({"torve curve --dir data --demand 250",
                                "torve curve --dir data --demand 250 --format svg -o curve.svg"}));
  AddBillOptions(*curve, options->bill);
  AddFormatOption(*curve, options->format,
                  {OutputFormat::kTable, OutputFormat::kCsv, OutputFormat::kJson,
                   OutputFormat::kSvg, OutputFormat::kPng, OutputFormat::kPdf});
  AddPictureOptions(*curve, options->picture);
  AddOutputOption(*curve, options->output);
  curve->callback([options, &commandLine] {
    commandLine.Run("curve", [&] { return RunCurve(*options, commandLine); });
  });
}

}  // namespace torve::cli
