// The names of the picture formats and papers: the program needs them
// without loading the pictures module.
#include "pictures/chart_picture.h"
#include "pictures/pdf_report.h"

namespace torve {

std::optional<PictureFormat> PictureFormatNamed(std::string_view name) {
  if (name == "svg") return PictureFormat::kSvg;
  if (name == "png") return PictureFormat::kPng;
  if (name == "pdf") return PictureFormat::kPdf;
  return std::nullopt;
}

std::optional<Paper> PaperNamed(std::string_view name) {
  if (name == "a4") return Paper::kA4;
  if (name == "letter") return Paper::kLetter;
  return std::nullopt;
}

}  // namespace torve
