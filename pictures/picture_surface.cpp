/*
 * Makes a cairo surface for the wanted format, lets the caller's paint function draw on it and
 * returns the finished file as a string. SVG and PDF stream into that string while cairo works;
 * PNG is drawn in memory and encoded afterwards. Cairo's status is checked after painting and
 * again once a stream is finished.
 */
#include "pictures/picture_surface.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <stdexcept>
#include <string_view>

#include "pictures/cairo_handles.h"
#include "pictures/png_writer.h"

namespace torve {

// Goes through the text once, so the & of an entity just written is not escaped again: "a<b&c"
// gives "a&lt;b&amp;c". Quotes stay as they are, which suits element content but not attribute
// values.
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

namespace {

void NameSvg(std::string& svg, const std::string& title, const std::string& description) {
  // The search starts at the svg tag because the XML declaration before it has a '>' of its own.
  // Without a complete tag the text stays unchanged.
  const std::size_t open = svg.find("<svg");
  if (open == std::string::npos) return;
  const std::size_t end = svg.find('>', open);
  if (end == std::string::npos) return;
  svg.insert(end + 1, "\n<title>" + XmlEscaped(title) + "</title>\n<desc>" +
                          XmlEscaped(description) + "</desc>");
}

}  // namespace

std::string PictureBytes(PictureFormat format, int width, int height, const std::string& title,
                         const std::string& description, const char* what,
                         const std::function<void(cairo_t*)>& paint) {
  if (width < 1 || height < 1) throw std::runtime_error("a picture needs a width and height");
  const auto check = [what](cairo_status_t status) { CheckCairo(status, what); };
  const auto draw = [&](cairo_surface_t* surface) {
    CairoContext cr(cairo_create(surface));
    paint(cr.get());
    // A cairo context keeps its first error and ignores later drawing, so one check after paint
    // covers all its calls.
    check(cairo_status(cr.get()));
  };
  std::string bytes;
  switch (format) {
    case PictureFormat::kSvg: {
      CairoSurface surface(
          cairo_svg_surface_create_for_stream(AppendToString, &bytes, width, height));
      draw(surface.get());
      // Finishing writes the rest of the document into bytes, so the status check and NameSvg must
      // come after it.
      cairo_surface_finish(surface.get());
      check(cairo_surface_status(surface.get()));
      NameSvg(bytes, title, description);
      break;
    }
    case PictureFormat::kPdf: {
      CairoSurface surface(
          cairo_pdf_surface_create_for_stream(AppendToString, &bytes, width, height));
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
      draw(surface.get());
      cairo_surface_finish(surface.get());
      check(cairo_surface_status(surface.get()));
      break;
    }
    case PictureFormat::kPng: {
      CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
      // An image surface that cannot be made, as for too large a size, is reported here before
      // anything is painted.
      check(cairo_surface_status(surface.get()));
      draw(surface.get());
      bytes = PngOfSurface(surface.get());
      break;
    }
  }
  return bytes;
}

}  // namespace torve
