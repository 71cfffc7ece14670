#pragma once

#include <string>

#include "state/program.h"

namespace torve {

// The paper of the reports the print menu writes as PDF.
inline constexpr const char* PDF_REPORT_PAPER = "letter";

// The report of the worksheet's bill as a PDF document, dated today. A
// document cairo cannot draw is a lack of memory (error 7): that is all that
// drawing into memory can run out of. Without the pictures module the PDF
// writer is a device that is not there (error 68).
std::string PdfReportOf(Program& program);

}  // namespace torve
