#pragma once

#include <cstdint>

namespace torve {

// Adds step to value and wraps it into lo..hi: above hi becomes lo, then below
// lo becomes hi. Every cycling list of the system steps with it.
inline std::int16_t WrapStep(std::int16_t lo, std::int16_t hi, std::int16_t& value,
                             std::int16_t step) {
  int next = value + step;
  if (next > hi) next = lo;
  if (next < lo) next = hi;
  value = static_cast<std::int16_t>(next);
  return value;
}

}  // namespace torve
