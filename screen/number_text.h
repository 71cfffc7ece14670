#pragma once

#include <cstdint>
#include <string>

namespace torve {

// The standard decimal text of a number: a sign position (blank or "-"), no
// leading zero before the point, no trailing zeros, no point for a whole
// number; floats keep 7 significant digits and doubles 16, with an exponent
// ("E+nn" for float, "D+nn" for double) only where the fixed form would need
// more digits than that. 150 -> " 150", 0.35f -> " .35", -0.5 -> "-.5".
std::string NumberText(std::int32_t value);
std::string NumberText(float value);
std::string NumberText(double value);
// The significant digits are rounded in whole numbers where 128 bits hold the scaled value
// (ties to even, as to_chars does); these give the same texts by way of to_chars for every
// value, the measure the whole-number rounding is checked against.
std::string NumberTextByToChars(float value);
std::string NumberTextByToChars(double value);

// The same without the sign position's blank (a minus sign stays).
std::string PlainNumberText(std::int32_t value);
std::string PlainNumberText(float value);
std::string PlainNumberText(double value);
// PlainNumberText(value) added to out; whole numbers are written straight.
void AppendPlainNumber(std::string& out, double value);

}  // namespace torve
