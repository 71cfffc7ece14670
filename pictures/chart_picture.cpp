#include "pictures/chart_picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "pictures/cairo_handles.h"
#include "pictures/chart_painter.h"
#include "pictures/png_writer.h"

namespace torve {

namespace {

void Check(cairo_status_t status) {
  CheckCairo(status, "cannot draw the chart");
}

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// cairo would write SVG text as glyph outlines: the chart's texts are text
// elements instead, so that they can be searched and selected.
std::string SvgTexts(const std::vector<ChartText>& texts) {
  std::string elements =
      "<g font-family=\"" + std::string(PICTURE_FONT) + ", sans-serif\" fill=\"#000\">\n";
  char number[64];
  for (const ChartText& text : texts) {
    const char* anchor = text.anchorX >= 0.75 ? "end" : text.anchorX >= 0.25 ? "middle" : "start";
    std::snprintf(number, sizeof number, "x=\"%.2f\" y=\"%.2f\" font-size=\"%.2f\"", text.x, text.y,
                  text.size);
    elements += "<text " + std::string(number) + " text-anchor=\"" + anchor + "\"";
    if (text.bold) elements += " font-weight=\"bold\"";
    elements += ">" + XmlEscaped(text.text) + "</text>\n";
  }
  return elements + "</g>\n";
}

void AddSvgTexts(std::string& svg, const std::vector<ChartText>& texts) {
  const std::size_t end = svg.rfind("</svg>");
  if (end != std::string::npos) svg.insert(end, SvgTexts(texts));
}

// The title and the legend's names also go in as the picture's title and
// description, for screen readers.
void NameSvg(std::string& svg, const std::string& title, const std::string& legend) {
  const std::size_t open = svg.find("<svg");
  if (open == std::string::npos) return;
  const std::size_t end = svg.find('>', open);
  if (end == std::string::npos) return;
  svg.insert(end + 1, "\n<title>" + XmlEscaped(title) +
                          "</title>\n<desc>Legend: " + XmlEscaped(legend) + "</desc>");
}

void Paint(cairo_surface_t* surface, const ChartModel& model, const std::string& title,
           double width, double height, const ChartTextSink& texts = {}) {
  CairoContext cr(cairo_create(surface));
  PaintChart(cr.get(), model, title, width, height, texts);
  Check(cairo_status(cr.get()));
}

}  // namespace

std::string ChartPicture(const ChartModel& model, const std::string& title, PictureFormat format,
                         int width, int height) {
  if (width < 1 || height < 1) throw std::runtime_error("a picture needs a width and height");
  std::string bytes;
  switch (format) {
    case PictureFormat::kSvg: {
      CairoSurface surface(
          cairo_svg_surface_create_for_stream(AppendToString, &bytes, width, height));
      std::vector<ChartText> texts;
      Paint(surface.get(), model, title, width, height,
            [&texts](const ChartText& text) { texts.push_back(text); });
      cairo_surface_finish(surface.get());
      Check(cairo_surface_status(surface.get()));
      AddSvgTexts(bytes, texts);
      NameSvg(bytes, title, LegendText(model));
      break;
    }
    case PictureFormat::kPdf: {
      CairoSurface surface(
          cairo_pdf_surface_create_for_stream(AppendToString, &bytes, width, height));
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
      Paint(surface.get(), model, title, width, height);
      cairo_surface_finish(surface.get());
      Check(cairo_surface_status(surface.get()));
      break;
    }
    case PictureFormat::kPng: {
      CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
      Check(cairo_surface_status(surface.get()));
      Paint(surface.get(), model, title, width, height);
      bytes = PngOfSurface(surface.get());
      break;
    }
  }
  return bytes;
}

}  // namespace torve
