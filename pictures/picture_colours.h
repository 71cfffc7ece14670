#pragma once

#include <cairo.h>

#include <cstdint>

#include "ui/colour_roles.h"

namespace torve {

// cairo's source set to a picture colour, or to a colour role's.
inline void SetColour(cairo_t* cr, const PictureColour& colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}
inline void SetRoleColour(cairo_t* cr, std::int16_t role) {
  SetColour(cr, PictureColourOfRole(role));
}

}  // namespace torve
