#include "screen/numeric_value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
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

namespace {

// The characters of a number as it is collected: on the stack for any text a
// field can hold, on the heap past that.
class NumberChars {
 public:
  void Add(char c) {
    if (size_ < sizeof small_) {
      small_[size_] = c;
    } else {
      if (large_.empty()) large_.assign(small_, size_);
      large_ += c;
    }
    ++size_;
  }
  const char* data() const { return size_ <= sizeof small_ ? small_ : large_.data(); }
  std::size_t size() const { return size_; }

 private:
  char small_[64];
  std::string large_;
  std::size_t size_ = 0;
};

}  // namespace

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  NumberChars number;
  // from_chars takes no plus sign; the value is the same without it.
  if (i < text.size() && text[i] == '-') number.Add(text[i]);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  while (i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && !point))) {
    if (text[i] == '.') {
      point = true;
    } else {
      digits = true;
    }
    number.Add(text[i++]);
  }
  if (!digits) return 0;
  // An exponent counts only when digits follow it (BASIC also takes D for double).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    const bool negative = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      number.Add('e');
      if (negative) number.Add('-');
      while (j < text.size() && IsDigit(text[j])) number.Add(text[j++]);
    }
  }
  const char* first = number.data();
  const char* last = first + number.size();
  // Most texts are whole numbers of a few digits, exact in a double as they are.
  constexpr std::size_t kExactDigits = 15;
  const bool negative = *first == '-';
  if (!point && number.size() - (negative ? 1 : 0) <= kExactDigits &&
      std::none_of(first, last, [](char c) { return c == 'e'; })) {
    std::uint64_t whole = 0;
    for (const char* digit = first + (negative ? 1 : 0); digit < last; ++digit) {
      whole = whole * 10 + static_cast<std::uint64_t>(*digit - '0');
    }
    const double value = static_cast<double>(whole);
    return negative ? -value : value;
  }
  // from_chars reads like strtod in the C locale, and fast; a value beyond a
  // double's range (either way) is left to strtod, which gives it as before.
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last)
    value = std::strtod(std::string(first, last).c_str(), nullptr);
  // An exponent too large for a double reads as the largest value, so that the
  // field's conversion reports the overflow.
  if (std::isinf(value)) return std::copysign(std::numeric_limits<double>::max(), value);
  return value;
}

namespace {

// A text with the commas of its grouped whole part taken out, and whether they
// were all its commas.
struct Ungrouped {
  std::string plain;
  bool allCommasGrouping = true;
};

Ungrouped WithoutGroupingCommas(std::string_view text) {
  const auto noCommaIn = [](std::string_view rest) { return rest.find(',') == rest.npos; };
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t firstDigit = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t leadingDigits = i - firstDigit;
  // No comma after a first group of 1 to 3 digits: the text is its own plain number.
  if (leadingDigits < 1 || leadingDigits > 3 || text[firstDigit] == '0' || i == text.size() ||
      text[i] != ',') {
    return {std::string(text), noCommaIn(text)};
  }
  std::string plain(text.substr(0, i));
  const auto isGroup = [&text](std::size_t comma) {
    return comma + 3 < text.size() && text[comma] == ',' && IsDigit(text[comma + 1]) &&
           IsDigit(text[comma + 2]) && IsDigit(text[comma + 3]) &&
           (comma + 4 == text.size() || !IsDigit(text[comma + 4]));
  };
  for (; i < text.size() && isGroup(i); i += 4) plain.append(text.substr(i + 1, 3));
  plain.append(text.substr(i));
  return {std::move(plain), noCommaIn(text.substr(i))};
}

}  // namespace

double NumericValueWithGrouping(std::string_view text) {
  if (text.find(',') == text.npos) return NumericValue(text);
  return NumericValue(WithoutGroupingCommas(text).plain);
}

bool CommasFormGroups(std::string_view text) {
  return text.find(',') == text.npos || WithoutGroupingCommas(text).allCommasGrouping;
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
