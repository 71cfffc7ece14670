#pragma once

#include <string>

#include "cli/bill_request.h"

namespace CLI {
class App;
}

namespace torve::cli {

struct PdfOptions {
  std::string paper = "letter";
  std::string servicePeriod;
};

// --paper a4|letter and --period TEXT of the PDF report.
void AddPdfOptions(CLI::App& command, PdfOptions& options);

// The analysis report of the request as a PDF document, dated today.
std::string QuotePdf(const BillRequest& request, const PdfOptions& options);

}  // namespace torve::cli
