#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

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

struct PangoContextDeleter {
  void operator()(PangoContext* context) const { g_object_unref(context); }
};
using PangoContextHandle = std::unique_ptr<PangoContext, PangoContextDeleter>;

// UTF-8 text laid out in context in the pictures' font, size user units high.
inline PangoLayoutHandle TextLayout(PangoContext* context, std::string_view text, double size,
                                    bool bold) {
  PangoLayoutHandle layout(pango_layout_new(context));
  const PangoFont font(pango_font_description_new());
  pango_font_description_set_family(font.get(), PICTURE_FONT);
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

// The same laid out for cr, in a context of its own.
inline PangoLayoutHandle TextLayout(cairo_t* cr, std::string_view text, double size, bool bold) {
  const PangoContextHandle context(pango_font_map_create_context(PictureFontMap()));
  pango_cairo_update_context(cr, context.get());
  return TextLayout(context.get(), text, size, bold);  // the layout holds its own reference
}

// The texts of one drawing, laid out for its cairo context in one pango
// context: each text at each size and weight laid out once, however often it
// is measured and shown.
class TextLayouts {
 public:
  explicit TextLayouts(cairo_t* cr)
      : cr_(cr), context_(pango_font_map_create_context(PictureFontMap())) {}

  PangoLayout* Of(std::string_view text, double size, bool bold) {
    pango_cairo_update_context(cr_, context_.get());
    const auto found = layouts_.find(TextKey<std::string_view>{text, size, bold});
    if (found != layouts_.end()) return found->second.get();
    PangoLayoutHandle layout = TextLayout(context_.get(), text, size, bold);
    PangoLayout* const laidOut = layout.get();
    layouts_.emplace(Key{std::string(text), size, bold}, std::move(layout));
    return laidOut;
  }

 private:
  template <typename Text>
  struct TextKey {
    Text text;
    double size;
    bool bold;
  };
  using Key = TextKey<std::string>;
  struct Order {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return std::tie(a.text, a.size, a.bold) < std::tie(b.text, b.size, b.bold);
    }
  };

  cairo_t* cr_;
  PangoContextHandle context_;
  std::map<Key, PangoLayoutHandle, Order> layouts_;
};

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
