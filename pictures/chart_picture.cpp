#include "pictures/chart_picture.h"

#include <cairo.h>

#include <cstdio>
#include <vector>

#include "pictures/cairo_handles.h"
#include "pictures/chart_painter.h"
#include "pictures/picture_surface.h"

namespace torve {

namespace {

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

}  // namespace

std::string ChartPicture(const ChartModel& model, const std::string& title, PictureFormat format,
                         int width, int height) {
  // The SVG's texts are kept aside and written as text elements.
  const bool svg = format == PictureFormat::kSvg;
  std::vector<ChartText> texts;
  const ChartTextSink sink = [&texts](const ChartText& text) { texts.push_back(text); };
  // The legend's names go in as the picture's description, for screen readers.
  std::string bytes =
      PictureBytes(format, width, height, title, "Legend: " + LegendText(model),
                   "cannot draw the chart", [&](cairo_t* cr) {
                     PaintChart(cr, model, title, width, height, svg ? sink : ChartTextSink{});
                   });
  if (svg) AddSvgTexts(bytes, texts);
  return bytes;
}

}  // namespace torve
