#pragma once

#include <string>

#include "chart/chart_model.h"
#include "pictures/chart_picture.h"
#include "pictures/pdf_report.h"
#include "pictures/plot_model.h"
#include "state/rate_data.h"

namespace torve {

// What one drawing gives back across the module's edge: the bytes, or why
// there are none. Nothing is thrown across it.
struct PictureOutcome {
  std::string bytes;
  int errorNumber = 0;  // a run-time error of the calculation, or 0
  std::string failure;  // what cairo could not do, or empty
};

// The pictures module's whole interface: one table of its drawings. The
// module and the program are built together; the revision catches a module
// left over from another build.
struct PictureFunctions {
  int revision;
  PictureOutcome (*chartPicture)(const ChartModel& model, const std::string& title,
                                 PictureFormat format, int width, int height);
  PictureOutcome (*pdfReport)(const RateData& rates, const ReportSubject& subject, Paper paper);
  PictureOutcome (*plotPicture)(const PlotModel& plot, PictureFormat format, int width, int height);
};

inline constexpr int PICTURE_FUNCTIONS_REVISION = 3;

// The module exports one function, named here, that returns its table.
inline constexpr const char* PICTURE_FUNCTIONS_SYMBOL = "torve_picture_functions";
using PictureFunctionsEntry = const PictureFunctions* (*)();

}  // namespace torve
