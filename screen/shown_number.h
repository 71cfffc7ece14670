#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace torve {

// A number as a picture with that many decimals shows it, in plain decimal
// form for files: the value's 16-digit text rounded half up as it reads, a
// leading zero before the point, no grouping, no blanks; a value that rounds to
// zero has no minus sign. 1289.017 with 2 decimals -> "1289.02", -0.004 -> "0.00".
std::string ShownNumberText(double value, int decimals);

// The same, added to out. Values of up to 16 digits before the rounding place
// are done in whole numbers without building the 16-digit text (a batch
// writes millions of amounts); the rest go by ShownNumberTextByDigits.
void AppendShownNumber(std::string& out, double value, int decimals);

// The same written at at, which has room for SHOWN_NUMBER_ROOM characters;
// the end of the text, or nullptr for a value only ShownNumberTextByDigits
// writes (not finite, or too many digits before the rounding place).
inline constexpr std::size_t SHOWN_NUMBER_ROOM = 48;
char* WriteShownNumber(char* at, double value, int decimals);

// The whole cents of a dollar amount as these texts show it with 2 decimals
// (what comparisons, totals and savings count in); past 18 digits the
// largest count of that sign.
std::int64_t ShownCents(double dollars);

// The same, by way of the value's 16-digit text, for every value.
std::string ShownNumberTextByDigits(double value, int decimals);

}  // namespace torve
