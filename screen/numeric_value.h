#pragma once

#include <cstdint>
#include <string_view>

namespace torve {

// The number that a text's leading characters spell: leading blanks skipped,
// an optional sign, digits with at most one point, an optional exponent;
// reading stops at the first character that cannot continue it. 0 when the
// text holds no number ("12.5kW" -> 12.5, "abc" -> 0).
double NumericValue(std::string_view text);

// Nearest integer, halves to even. A value outside the type raises the
// overflow error (6).
std::int32_t NearestInt32(double value);
std::int16_t NearestInt16(double value);
// Single precision; a value beyond its range raises the overflow error (6).
float ToSingle(double value);

}  // namespace torve
