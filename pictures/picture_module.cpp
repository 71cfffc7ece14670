/*
 * Loads the drawing library, takes its function table and forwards each drawing through it. A call
 * comes back as an outcome, which is turned here into the bytes or into an exception on the
 * caller's side. The table is checked once, in the constructor, so the drawing methods use it
 * without another test.
 */
#include "pictures/picture_module.h"

#include <stdexcept>
#include <utility>

#include "platform/runtime_error.h"

namespace torve {

namespace {

// The move is written out because returning a member of a parameter would otherwise copy the whole
// picture.
std::string BytesOf(PictureOutcome outcome) {
  if (outcome.errorNumber != 0) throw RuntimeError(outcome.errorNumber);
  if (!outcome.failure.empty()) throw PictureFailure(outcome.failure);
  return std::move(outcome.bytes);
}

const PictureFunctions* FunctionsOf(const SharedLibrary& library) {
  const auto entry =
      reinterpret_cast<PictureFunctionsEntry>(library.Symbol(PICTURE_FUNCTIONS_SYMBOL));
  const PictureFunctions* functions = entry();
  if (functions == nullptr || functions->revision != PICTURE_FUNCTIONS_REVISION) {
    throw LibraryMissing(library.path() + " is from another build of the program");
  }
  return functions;
}

}  // namespace

// functions_ is read from library_, so library_ must stay declared first in the class: members are
// initialised in that order, whatever this list says.
PictureModule::PictureModule()
    : library_(SharedLibrary::BesideExecutable(TORVE_PICTURES_MODULE, TORVE_PICTURES_STAMP)),
      functions_(FunctionsOf(library_)) {}

std::string PictureModule::ChartPicture(const ChartModel& model, const std::string& title,
                                        PictureFormat format, int width, int height) const {
  return BytesOf(functions_->chartPicture(model, title, format, width, height));
}

std::string PictureModule::PdfReport(const RateData& rates, const ReportSubject& subject,
                                     Paper paper) const {
  return BytesOf(functions_->pdfReport(rates, subject, paper));
}

std::string PictureModule::PlotPicture(const PlotModel& plot, PictureFormat format, int width,
                                       int height) const {
  return BytesOf(functions_->plotPicture(plot, format, width, height));
}

}  // namespace torve
