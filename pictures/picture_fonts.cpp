#include "pictures/picture_fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <array>

namespace torve {

namespace {

// Where Debian's fonts-dejavu-core puts the font: looked up by its path, so
// that nothing scans the font directories.
constexpr std::array kFontFiles = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

PangoFontMap* MakeFontMap() {
  FcConfig* config = FcConfigCreate();
  bool loaded = config != nullptr;
  for (const char* file : kFontFiles) {
    if (!loaded) break;
    loaded = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file)) == FcTrue;
  }
  if (!loaded) {
    if (config != nullptr) FcConfigDestroy(config);
    return pango_cairo_font_map_get_default();
  }
  // The process's current configuration too, before pango makes its map:
  // pango's start-up (FcInit in a thread of its own) then finds one and
  // loads neither the system's configuration files nor its fonts.
  FcConfigSetCurrent(config);
  PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (map == nullptr) {
    FcConfigDestroy(config);
    return pango_cairo_font_map_get_default();
  }
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  FcConfigDestroy(config);  // the map holds its own reference
  return map;
}

}  // namespace

PangoFontMap* PictureFontMap() {
  static PangoFontMap* const map = MakeFontMap();
  return map;
}

}  // namespace torve
