/*
 * Registers the whatif subcommand and runs it. AddWhatIfCommand binds the command-line options to
 * one shared WhatIfOptions. When the subcommand is parsed, its callback passes them to RunWhatIf,
 * which resolves the request, works out the report once and renders it in the chosen format.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

#include "cli/analysis_pictures.h"
#include "cli/bill_request.h"
#include "cli/help_formatter.h"
#include "cli/output_format.h"
#include "cli/result_json.h"
#include "cli/subcommands.h"
#include "cli/whatif_output.h"

namespace torve::cli {

namespace {

struct WhatIfOptions {
  BillOptions bill;
  OutputFormat format = OutputFormat::kText;
  std::string output;
  // 0 stands for no step given, and WorkOutWhatIf then picks one from the demand.
  std::int32_t stepKw = 0;
  std::optional<double> capacitorCost;
  PictureOptions picture;
};

int RunWhatIf(const WhatIfOptions& options, CommandLine& commandLine) {
  const BillRequest request = ResolveBillRequest(options.bill);
  const WhatIfReport report = WorkOutWhatIf(request, options.stepKw, options.capacitorCost);
  std::string bytes;
  // A picture, when there is one, replaces the written forms; otherwise the format picks among
  // them, with text as the fallback.
  if (std::optional<std::string> picture =
          ShavingPicture(request, report, options.format, options.picture)) {
    bytes = std::move(*picture);
  } else {
    switch (options.format) {
      case OutputFormat::kJson:
        bytes = DocumentText(WhatIfJson(request, report));
        break;
      case OutputFormat::kCsv:
        bytes = WhatIfCsv(request, report);
        break;
      default:
        bytes = WhatIfText(request, report);
        break;
    }
  }
  // The output is complete before anything is written, so a failure while working it out leaves no
  // partial result.
  WriteOutput(options.output, bytes, commandLine.out);
  return EXIT_DONE;
}

}  // namespace

void AddWhatIfCommand(CLI::App& torve, CommandLine& commandLine) {
  // The parser writes into these fields after this function has returned. The callback's copy of
  // the pointer keeps them alive until then, while commandLine is held by reference and must
  // outlive the parse.
  auto options = std::make_shared<WhatIfOptions>();
  CLI::App* whatif = torve.add_subcommand(
      "whatif",
      "One customer's bill as its use changes: the next kWh and kW, the next change point, "
      "peak shaving and reactive correction, each the difference of two whole bills");
  whatif->footer(
      ExamplesFooter({"torve whatif --dir data --demand 100 --energy 30000",
                      "torve whatif --dir data --demand 600 --energy 200000 --step 50"}));
  AddBillOptions(*whatif, options->bill);
  AddFormatOption(*whatif, options->format,
                  {OutputFormat::kText, OutputFormat::kJson, OutputFormat::kCsv, OutputFormat::kSvg,
                   OutputFormat::kPng, OutputFormat::kPdf});
  AddPictureOptions(*whatif, options->picture);
  whatif
      ->add_option("--step", options->stepKw,
                   "kW between the demands of the shaving table (default a tenth of the demand "
                   "on a 1-2-5 scale)")
      ->check(CLI::PositiveNumber);
  whatif
      ->add_option("--capacitor-cost", options->capacitorCost,
                   "Dollars per kVAR of correction, for the payback in months")
      ->check(CLI::NonNegativeNumber);
  AddOutputOption(*whatif, options->output);
  whatif->callback([options, &commandLine] {
    commandLine.Run("whatif", [&] { return RunWhatIf(*options, commandLine); });
  });
}

}  // namespace torve::cli
