#pragma once

#include <cstdint>

namespace torve {

struct PictureColour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// How a rate's curve is told apart: a bright PC colour on the text screen,
// a mark where the screen has no colours, a colour in pictures.
struct RateStyle {
  std::uint8_t screenColour = 7;
  char mark = '+';
  PictureColour picture;
};

// The style of a rate (1 Small to 4 HLF); each rate keeps its own at every
// billing demand. Other numbers get the styles in turn.
RateStyle StyleOfRate(std::int16_t rate);

}  // namespace torve
