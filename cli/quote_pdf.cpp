/*
 * Adds the PDF report's options to a command and turns a bill request into the report's bytes.
 * QuotePdf gathers the inputs, settings, period, date and rate names into one subject and hands it
 * to the picture module with the family's rates.
 */
#include "cli/quote_pdf.h"

#include <CLI/CLI.hpp>

#include "cli/bill_request.h"
#include "pictures/pdf_report.h"
#include "pictures/picture_module.h"
#include "platform/clock.h"
#include "state/working_state.h"

namespace torve::cli {

void AddPdfOptions(CLI::App& command, PdfOptions& options) {
  command.add_option("--paper", options.paper, "Paper of the PDF report")
      ->check(CLI::IsMember({"a4", "letter"}))
      ->capture_default_str();
  command.add_option("--period", options.servicePeriod, "Billing period for the PDF report");
}

std::string QuotePdf(const BillRequest& request, const PdfOptions& options) {
  // Checked before the period goes into the subject, which takes UTF-8.
  RequireUtf8("--period", options.servicePeriod);
  ReportSubject subject;
  // The command line's texts are UTF-8, as the report takes them: every
  // character of a name is kept.
  subject.inputs = request.inputs;
  subject.settings = request.settings;
  subject.servicePeriod = options.servicePeriod;
  subject.date = SystemClock().TodayText();
  // The rate names are those of a default-constructed state, not the request's.
  subject.rateNames = WorkingState{}.rateNames;
  // A4 stands in only for a name PaperNamed does not know; an option left out means letter.
  return PictureModule().PdfReport(request.family.rates, subject,
                                   PaperNamed(options.paper).value_or(Paper::kA4));
}

}  // namespace torve::cli
