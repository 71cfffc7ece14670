#include "screen/picture_format.h"

#include <cstdint>
#include <optional>

#include "screen/number_text.h"
#include "screen/rounded_digits.h"

namespace torve {
namespace {

// A run of "#" and "," (the integer places), then optionally "." and the
// decimal places; it may also start at a "." that a "#" follows.
struct NumberPlace {
  std::size_t first = 0;
  std::size_t end = 0;  // one past the last character
  std::size_t integerPlaces = 0;
  std::size_t decimals = 0;
  bool hasPoint = false;
  bool grouping = false;
};

std::optional<NumberPlace> FindNumberPlace(std::string_view picture) {
  for (std::size_t start = 0; start < picture.size(); ++start) {
    const bool opensField =
        picture[start] == '#' ||
        (picture[start] == '.' && start + 1 < picture.size() && picture[start + 1] == '#');
    if (!opensField) continue;
    NumberPlace place;
    place.first = start;
    std::size_t index = start;
    for (; index < picture.size() && (picture[index] == '#' || picture[index] == ','); ++index) {
      if (picture[index] == ',') place.grouping = true;
      ++place.integerPlaces;
    }
    if (index < picture.size() && picture[index] == '.') {
      place.hasPoint = true;
      for (++index; index < picture.size() && picture[index] == '#'; ++index) ++place.decimals;
    }
    place.end = index;
    return place;
  }
  return std::nullopt;
}

std::string GroupedIntegerText(const RoundedDigits& digits, bool grouping) {
  const std::int64_t count = digits.IntegerDigitCount();
  std::string text;
  for (std::int64_t index = count - 1; index >= 0; --index) {
    text += digits.IntegerDigit(index);
    if (grouping && index > 0 && index % 3 == 0) text += ',';
  }
  return text;
}

// Rounds the value's 16-digit decimal text, so halves go away from zero as the
// number reads (2.675 gives 2.68, 6.5 gives 7) rather than as it is stored, and a
// negative value that rounds to zero keeps its minus sign, as in the number writer.
std::string FormattedNumber(const NumberPlace& place, double value) {
  const RoundedDigits digits(NumberText(value), static_cast<std::int64_t>(place.decimals));
  const std::string sign = digits.negative() ? "-" : "";
  std::string integer = GroupedIntegerText(digits, place.grouping);
  // A magnitude below 1 gets its leading zero only where there is room for it.
  const bool zeroIsOptional = integer.empty() || integer == "0";
  if (integer.empty()) integer = "0";
  std::string fraction;
  if (place.hasPoint) {
    fraction = ".";
    for (std::size_t index = 0; index < place.decimals; ++index) {
      fraction += digits.FractionDigit(static_cast<std::int64_t>(index));
    }
  }
  std::string integerPart = sign + integer;
  if (integerPart.size() > place.integerPlaces && zeroIsOptional &&
      sign.size() <= place.integerPlaces) {
    integerPart = sign;
  }
  if (integerPart.size() > place.integerPlaces) return "%" + sign + integer + fraction;
  return std::string(place.integerPlaces - integerPart.size(), ' ') + integerPart + fraction;
}

}  // namespace

std::string FormatWithPicture(std::string_view picture, double value) {
  const std::optional<NumberPlace> place = FindNumberPlace(picture);
  if (!place) return std::string(picture);
  return std::string(picture.substr(0, place->first)) + FormattedNumber(*place, value) +
         std::string(picture.substr(place->end));
}

std::string FormatWithPicture(std::string_view picture, std::string_view text) {
  for (std::size_t start = 0; start < picture.size(); ++start) {
    if (picture[start] != '\\') continue;
    std::size_t close = start + 1;
    while (close < picture.size() && picture[close] == ' ') ++close;
    if (close == picture.size() || picture[close] != '\\') continue;
    const std::size_t width = close - start + 1;
    std::string placed(text.substr(0, width));
    placed.resize(width, ' ');
    return std::string(picture.substr(0, start)) + placed + std::string(picture.substr(close + 1));
  }
  return std::string(picture);
}

}  // namespace torve
