#pragma once

#include <array>
#include <cstdint>

#include "ui/colour_roles.h"

namespace torve {

// How a rate's curve is told apart, also by readers who do not tell red
// from green: a bright PC colour on the text screen and a mark (alone where
// the screen has no colours, along the curve where it has), a colour of the
// Okabe-Ito palette and a dash pattern in pictures.
struct RateStyle {
  std::uint8_t screenColour = 7;
  char mark = '+';
  PictureColour picture;
  // Dash and gap lengths in line widths; none for a solid line.
  std::array<double, 4> dashes{};
  int dashCount = 0;
};

// The style of a rate (1 Small to 4 HLF); each rate keeps its own at every
// billing demand. Other numbers get the styles in turn.
RateStyle StyleOfRate(std::int16_t rate);

}  // namespace torve
