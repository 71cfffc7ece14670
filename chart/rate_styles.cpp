#include "chart/rate_styles.h"

#include <array>

namespace torve {

namespace {

// Small, Medium, Large, HLF. The marks are plain ASCII so that they show in
// any locale, and none of them is a marker of the chart ('X', the block, '~',
// '^', 'v', '>'). The screen's colours differ in lightness as well as hue on
// the blue ground; the pictures' are Okabe and Ito's palette for colour-blind
// readers, each with its own dash.
constexpr std::array kStyles = {
    RateStyle{11, '+', {0.000, 0.447, 0.698}, {}, 0},                // light cyan; blue
    RateStyle{14, '*', {0.902, 0.624, 0.000}, {3, 1.5, 0, 0}, 2},    // yellow; orange
    RateStyle{13, 'o', {0.835, 0.369, 0.000}, {0.8, 1.2, 0, 0}, 2},  // light magenta; vermillion
    RateStyle{15, '=', {0.000, 0.620, 0.451}, {3.5, 1.2, 0.8, 1.2}, 4},  // white; bluish green
};

}  // namespace

RateStyle StyleOfRate(std::int16_t rate) {
  const int index =
      ((rate - 1) % static_cast<int>(kStyles.size()) + static_cast<int>(kStyles.size())) %
      static_cast<int>(kStyles.size());
  return kStyles[static_cast<std::size_t>(index)];
}

}  // namespace torve
