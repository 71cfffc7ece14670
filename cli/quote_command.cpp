/*
 * Registers the quote subcommand and runs it: the parsed options become a bill request, the
 * request is priced, and the result is rendered whole in one format before any of it is written. A
 * failure while rendering therefore leaves the output untouched.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/bill_request.h"
#include "cli/help_formatter.h"
#include "cli/output_format.h"
#include "cli/quote_json.h"
#include "cli/quote_pdf.h"
#include "cli/quoted_bill.h"
#include "cli/subcommands.h"

namespace torve::cli {

namespace {

struct QuoteOptions {
  BillOptions bill;
  OutputFormat format = OutputFormat::kText;
  std::string output;
  PdfOptions pdf;
};

int RunQuote(const QuoteOptions& options, CommandLine& commandLine) {
  // Comes first, so a PDF bound for a terminal is refused before the bill is worked out.
  RefuseBinaryOnTerminal(options.format, options.output, commandLine);
  const BillRequest request = ResolveBillRequest(options.bill);
  NoteAll(commandLine, request.notes);
  const QuotedBill quote = QuoteBill(request);
  std::string bytes;
  switch (options.format) {
    case OutputFormat::kPdf:
      // The report is built from the request, not from the quote computed above.
      bytes = QuotePdf(request, options.pdf);
      break;
    case OutputFormat::kJson:
      bytes = QuoteDocumentText(request, quote);
      break;
    case OutputFormat::kCsv:
      bytes = QuoteCsvHeader() + QuoteCsvRow(request, quote);
      break;
    // Of the formats the option admits, only text lands here.
    default:
      bytes = QuoteText(request, quote);
      break;
  }
  WriteOutput(options.output, bytes, commandLine.out);
  return EXIT_DONE;
}

}  // namespace

void AddQuoteCommand(CLI::App& torve, CommandLine& commandLine) {
  // The callback runs after this function has returned, so it shares ownership of the options. The
  // options bound below refer into this same object. commandLine is captured by reference and must
  // outlive the parse.
  auto options = std::make_shared<QuoteOptions>();
  CLI::App* quote = torve.add_subcommand("quote", "One bill, itemised as the worksheet shows it");
  quote->footer(ExamplesFooter(
      {"torve quote --dir data --demand 100 --energy 50000",
       "torve quote --dir data --demand 100 --energy 50000 --format pdf -o quote.pdf"}));
  AddBillOptions(*quote, options->bill);
  AddFormatOption(
      *quote, options->format,
      {OutputFormat::kText, OutputFormat::kJson, OutputFormat::kCsv, OutputFormat::kPdf});
  AddPdfOptions(*quote, options->pdf);
  AddOutputOption(*quote, options->output);
  quote->callback([options, &commandLine] {
    commandLine.Run("quote", [&] { return RunQuote(*options, commandLine); });
  });
}

}  // namespace torve::cli
