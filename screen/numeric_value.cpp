#include "screen/numeric_value.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/runtime_error.h"

namespace torve {

namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  bool point = false;
  while (i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && !point))) {
    if (text[i] == '.') {
      point = true;
    } else {
      digits = true;
    }
    number += text[i++];
  }
  if (!digits) return 0;
  // An exponent counts only when digits follow it (BASIC also takes D for double).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) exponent += text[j++];
      number += exponent;
    }
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // An exponent too large for a double reads as the largest value, so that the
  // field's conversion reports the overflow.
  if (std::isinf(value)) return std::copysign(std::numeric_limits<double>::max(), value);
  return value;
}

double NumericValueWithGrouping(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t firstDigit = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t leadingDigits = i - firstDigit;
  if (leadingDigits < 1 || leadingDigits > 3 || text[firstDigit] == '0') return NumericValue(text);
  std::string plain(text.substr(0, i));
  const auto isGroup = [&text](std::size_t comma) {
    return comma + 3 < text.size() && text[comma] == ',' && IsDigit(text[comma + 1]) &&
           IsDigit(text[comma + 2]) && IsDigit(text[comma + 3]) &&
           (comma + 4 == text.size() || !IsDigit(text[comma + 4]));
  };
  for (; i < text.size() && isGroup(i); i += 4) plain.append(text.substr(i + 1, 3));
  plain.append(text.substr(i));
  return NumericValue(plain);
}

std::int32_t NearestInt32(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw RuntimeError(kErrorOverflow);
  return static_cast<std::int32_t>(rounded);
}

std::int16_t NearestInt16(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw RuntimeError(kErrorOverflow);
  return static_cast<std::int16_t>(rounded);
}

float ToSingle(double value) {
  if (std::fabs(value) > std::numeric_limits<float>::max()) throw RuntimeError(kErrorOverflow);
  return static_cast<float>(value);
}

}  // namespace torve
