// The pictures module's entry: built into the module only, never into the program.
#include "pictures/picture_functions.h"

#include <exception>
#include <functional>
#include <new>

#include "pictures/plot_picture.h"
#include "platform/runtime_error.h"

namespace torve {

namespace {

// Runs one drawing and turns an exception into a field of the outcome. The bad_alloc handler has
// to stand before the general one: bad_alloc is itself a std::exception and would otherwise come
// back as failure text instead of an error number.
PictureOutcome Drawn(const std::function<std::string()>& draw) {
  PictureOutcome outcome;
  try {
    outcome.bytes = draw();
  } catch (const RuntimeError& error) {
    outcome.errorNumber = error.number();
  } catch (const std::bad_alloc&) {
    outcome.errorNumber = kErrorOutOfMemory;
  } catch (const std::exception& error) {
    outcome.failure = error.what();
  }
  return outcome;
}

PictureOutcome ChartPictureOutcome(const ChartModel& model, const std::string& title,
                                   PictureFormat format, int width, int height) {
  return Drawn([&] { return ChartPicture(model, title, format, width, height); });
}

PictureOutcome PdfReportOutcome(const RateData& rates, const ReportSubject& subject, Paper paper) {
  return Drawn([&] { return PdfReport(rates, subject, paper); });
}

PictureOutcome PlotPictureOutcome(const PlotModel& plot, PictureFormat format, int width,
                                  int height) {
  return Drawn([&] { return PlotPicture(plot, format, width, height); });
}

// Filled by position, in the order of PictureFunctions' fields. The loader compares just the
// revision, so a changed field or signature needs a new number on it.
constexpr PictureFunctions kFunctions{PICTURE_FUNCTIONS_REVISION, ChartPictureOutcome,
                                      PdfReportOutcome, PlotPictureOutcome};

}  // namespace

}  // namespace torve

// C linkage keeps the name unmangled, so that a lookup by PICTURE_FUNCTIONS_SYMBOL finds it; the
// two spellings must stay the same.
extern "C" __attribute__((visibility("default"))) const torve::PictureFunctions*
torve_picture_functions() {
  return &torve::kFunctions;
}
