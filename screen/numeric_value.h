#pragma once

#include <cstdint>
#include <string_view>

namespace torve {

// The number that a text's leading characters spell: leading blanks skipped,
// an optional sign, digits with at most one point, an optional exponent;
// reading stops at the first character that cannot continue it. 0 when the
// text holds no number ("12.5kW" -> 12.5, "abc" -> 0).
double NumericValue(std::string_view text);

// NumericValue of a typed number field, whose whole part may be grouped by
// threes with commas: "190,000" -> 190000, "1,234,567.5" -> 1234567.5. A comma
// that does not follow a group of 1 to 3 digits (not starting with 0) or a
// group of three, or that is not followed by exactly three digits, ends the
// number as any other character does ("12,5" -> 12, "1,0000" -> 1).
double NumericValueWithGrouping(std::string_view text);

// Whether every comma of a text stands in the grouped whole part that
// NumericValueWithGrouping reads ("1,234.5", "12.5kW": yes; "5,000,00",
// "12,5", "0,123", "1,234,5": no), so that the number read is the one written.
bool CommasFormGroups(std::string_view text);

// Nearest integer, halves to even. A value outside the type raises the
// overflow error (6).
std::int32_t NearestInt32(double value);
std::int16_t NearestInt16(double value);
// Single precision; a value beyond its range raises the overflow error (6).
float ToSingle(double value);

}  // namespace torve
