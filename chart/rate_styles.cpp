#include "chart/rate_styles.h"

#include <array>

namespace torve {

namespace {

// Small, Medium, Large, HLF. The marks are plain ASCII so that they show in
// any locale, and none of them is a marker of the chart ('X', the block).
constexpr std::array kStyles = {
    RateStyle{10, '+', {0.10, 0.55, 0.20}},  // light green
    RateStyle{14, '*', {0.85, 0.50, 0.00}},  // yellow; orange on paper
    RateStyle{12, 'o', {0.80, 0.10, 0.15}},  // light red
    RateStyle{11, '=', {0.10, 0.35, 0.80}},  // light cyan; blue on paper
};

}  // namespace

RateStyle StyleOfRate(std::int16_t rate) {
  const int index =
      ((rate - 1) % static_cast<int>(kStyles.size()) + static_cast<int>(kStyles.size())) %
      static_cast<int>(kStyles.size());
  return kStyles[static_cast<std::size_t>(index)];
}

}  // namespace torve
