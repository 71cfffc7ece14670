#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pictures/picture_fonts.h"

namespace torve {

// Owning handles of cairo's and pango's objects, the stream writer that
// gathers a document's bytes in memory (cairo never opens a path itself) and
// the text layout of every picture.

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoContext = std::unique_ptr<cairo_t, CairoContextDeleter>;

struct PangoLayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
struct PangoFontDeleter {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
using PangoLayoutHandle = std::unique_ptr<PangoLayout, PangoLayoutDeleter>;
using PangoFont = std::unique_ptr<PangoFontDescription, PangoFontDeleter>;

// The font family of the pictures' text (pictures/picture_fonts.h).
inline constexpr const char* PICTURE_FONT = "DejaVu Sans";

// UTF-8 text laid out for cr in the pictures' font, size user units high.
inline PangoLayoutHandle TextLayout(cairo_t* cr, std::string_view text, double size, bool bold) {
  PangoContext* context = pango_font_map_create_context(PictureFontMap());
  pango_cairo_update_context(cr, context);
  PangoLayoutHandle layout(pango_layout_new(context));
  g_object_unref(context);  // the layout holds its own reference
  const PangoFont font(pango_font_description_new());
  pango_font_description_set_family(font.get(), PICTURE_FONT);
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

// A cairo_write_func_t appending to the std::string its closure points to.
inline cairo_status_t AppendToString(void* closure, const unsigned char* data,
                                     unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Raises what cairo could not do, after the text naming the drawing.
inline void CheckCairo(cairo_status_t status, std::string_view what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string(what) + ": " + cairo_status_to_string(status));
  }
}

}  // namespace torve
