/*
 * Formats numbers through fixed-width pictures, then strips the padding on the left so that they
 * can stand inside a sentence.
 */
#include "compare/comparison_text.h"

#include <string_view>

#include "screen/picture_format.h"

namespace torve {

namespace {

constexpr std::string_view kKwhPicture = "##############,";
constexpr std::string_view kHoursPicture = "##########.#";

std::string WithoutLeadingBlanks(std::string text) {
  // Text that is empty or all blanks has no such position and becomes an empty string.
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::string KwhText(std::int32_t kwh) {
  return WithoutLeadingBlanks(FormatWithPicture(kKwhPicture, static_cast<double>(kwh)));
}

std::string HoursText(double hours) {
  return WithoutLeadingBlanks(FormatWithPicture(kHoursPicture, hours));
}

}  // namespace torve
