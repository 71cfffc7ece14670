#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace torve {

// Money as text, one form per reader. Each takes what its callers hold: whole
// cents where the amount has been rounded once already, dollars where the
// picture does the rounding.

// For files (CSV, JSON): exact whole cents, no grouping, a minus sign only.
// 123456 -> "1234.56", -5 -> "-0.05".
std::string CentsText(std::int64_t cents);

// The same written at at, which has room for CENTS_TEXT_ROOM characters; the
// end of the text. For writers that put millions of amounts in one buffer.
inline constexpr std::size_t CENTS_TEXT_ROOM = 24;
char* WriteCentsText(char* at, std::int64_t cents);

// For people reading a line of text: grouped by thousands, a dollar sign, the
// minus sign in front of it. -5000 -> "-$50.00", 123456 -> "$1,234.56".
std::string DollarsText(std::int64_t cents);

// For a column of amounts under a "$" (the PDF's): grouped by thousands,
// rounded to the cent by the picture, no sign of its own; room for 12 digits
// of dollars, past which the picture's "%" form says it did not fit.
std::string AmountText(double dollars);

}  // namespace torve
