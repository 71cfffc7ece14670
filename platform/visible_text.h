#pragma once

#include <string>
#include <string_view>

namespace torve {

// Text from outside (a customer name, a period, a file name, a cell) as it is
// written where a terminal or a spreadsheet would act on a control character:
// every control character shown instead. ESC as \e; tab, LF and CR as \t, \n
// and \r; the other C0 codes and DEL as \x00 to \x7f; a C1 character
// (U+0080 to U+009F) as \u0080 to \u009f. Every other character, a backslash
// too, stands as it is: the form is for reading, not for reading back.
//
// A byte that is no part of a UTF-8 character is \xHH too (kEscaped, for a
// terminal), or kept as it is (kKept, for a file that keeps the bytes it was
// given).
enum class StrayBytes { kEscaped, kKept };
std::string VisiblyEscaped(std::string_view text, StrayBytes stray = StrayBytes::kEscaped);

// Whether VisiblyEscaped would write the text otherwise than it stands.
bool NeedsVisibleEscape(std::string_view text, StrayBytes stray = StrayBytes::kEscaped);

}  // namespace torve
