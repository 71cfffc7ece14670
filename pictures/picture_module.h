#pragma once

#include <stdexcept>
#include <string>

#include "chart/chart_model.h"
#include "pictures/chart_picture.h"
#include "pictures/pdf_report.h"
#include "pictures/picture_functions.h"
#include "pictures/plot_model.h"
#include "platform/shared_library.h"
#include "state/rate_data.h"

namespace torve {

// What the pictures module could not draw (cairo out of memory for a picture
// too large, a stream it could not write), in a sentence.
class PictureFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The chart pictures and the PDF report, drawn by the pictures module: a
// shared library beside the executable, loaded on first use, so that cairo,
// pango and what they need load only for a picture or a document.
class PictureModule {
 public:
  // Loads the module; throws LibraryMissing when it is missing or not this
  // program's own.
  PictureModule();

  // As ChartPicture and PdfReport: the bytes, PictureFailure when cairo
  // cannot draw, RuntimeError for a bill that cannot be worked out.
  std::string ChartPicture(const ChartModel& model, const std::string& title, PictureFormat format,
                           int width, int height) const;
  std::string PdfReport(const RateData& rates, const ReportSubject& subject, Paper paper) const;
  // As PlotPicture.
  std::string PlotPicture(const PlotModel& plot, PictureFormat format, int width, int height) const;

 private:
  SharedLibrary library_;
  const PictureFunctions* functions_;
};

}  // namespace torve
