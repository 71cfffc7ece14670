#pragma once

#include <string>
#include <string_view>

namespace torve {

// Formats a value through a console picture: "#" digit places, "," grouping
// by threes (one more place), "." the decimal point; the value is rounded to
// the picture's decimals and set right-aligned with blanks in front (a minus
// sign takes one place before the first digit). A value that needs more places
// is written in full after a "%". "\  \" is a text place as wide as the two
// backslashes and what is between them. Other characters stand as they are.
std::string FormatWithPicture(std::string_view picture, double value);
std::string FormatWithPicture(std::string_view picture, std::string_view text);

}  // namespace torve
