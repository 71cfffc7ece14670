#include "pictures/chart_picture.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "pictures/cairo_handles.h"
#include "pictures/chart_painter.h"
#include "pictures/picture_surface.h"

namespace torve {

namespace {

// A colour as SVG writes it: #rgb where that says it exactly, else #rrggbb.
std::string SvgColour(const PictureColour& colour) {
  const std::array<long, 3> parts{std::lround(colour.red * 255), std::lround(colour.green * 255),
                                  std::lround(colour.blue * 255)};
  const bool shortForm =
      std::all_of(parts.begin(), parts.end(), [](long part) { return part % 17 == 0; });
  char text[8];
  if (shortForm) {
    std::snprintf(text, sizeof text, "#%lx%lx%lx", parts[0] / 17, parts[1] / 17, parts[2] / 17);
  } else {
    std::snprintf(text, sizeof text, "#%02lx%02lx%02lx", parts[0], parts[1], parts[2]);
  }
  return text;
}

// cairo would write SVG text as glyph outlines: the chart's texts are text
// elements instead, so that they can be searched and selected. They are in
// the chart text's colour unless their role has another.
std::string SvgTexts(const std::vector<ChartText>& texts) {
  const std::string textColour = SvgColour(PictureColourOfRole(ROLE_CHART_TEXT));
  std::string elements = "<g font-family=\"" + std::string(PICTURE_FONT) +
                         ", sans-serif\" fill=\"" + textColour + "\">\n";
  char number[64];
  for (const ChartText& text : texts) {
    const char* anchor = text.anchorX >= 0.75 ? "end" : text.anchorX >= 0.25 ? "middle" : "start";
    std::snprintf(number, sizeof number, "x=\"%.2f\" y=\"%.2f\" font-size=\"%.2f\"", text.x, text.y,
                  text.size);
    elements += "<text " + std::string(number) + " text-anchor=\"" + anchor + "\"";
    if (text.bold) elements += " font-weight=\"bold\"";
    const std::string colour = SvgColour(PictureColourOfRole(text.role));
    if (colour != textColour) elements += " fill=\"" + colour + "\"";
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
