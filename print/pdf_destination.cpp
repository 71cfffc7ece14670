#include "print/pdf_destination.h"

#include <stdexcept>

#include "pictures/pdf_report.h"
#include "pictures/picture_module.h"
#include "platform/cp437.h"
#include "platform/runtime_error.h"

namespace torve {

std::string PdfReportOf(Program& program) {
  ReportSubject subject;
  // The worksheet's texts are code page 437; the report's UTF-8.
  subject.inputs = program.inputs;
  subject.inputs.customerName = Cp437ToUtf8(program.inputs.customerName);
  subject.settings = program.settings;
  subject.servicePeriod = Cp437ToUtf8(program.state.servicePeriod);
  subject.date = program.clock().TodayText();
  subject.rateNames = program.state.rateNames;
  try {
    return PictureModule().PdfReport(program.rates, subject,
                                     PaperNamed(PDF_REPORT_PAPER).value_or(Paper::kLetter));
  } catch (const LibraryMissing&) {
    // Without the pictures module there is no PDF writer to print to.
    throw RuntimeError(kErrorDeviceUnavailable);
  } catch (const std::runtime_error&) {
    throw RuntimeError(kErrorOutOfMemory);
  }
}

}  // namespace torve
