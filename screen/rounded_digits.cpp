#include "screen/rounded_digits.h"

#include <algorithm>

namespace torve {
namespace {

// Far beyond any text the screen or a report can hold, small enough that
// position arithmetic cannot overflow.
constexpr std::int64_t kExponentLimit = std::int64_t{1} << 40;

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

// Any character from 'D' upwards in code order starts the exponent part.
bool StartsExponent(char character) {
  return static_cast<unsigned char>(character) >= 'D';
}

}  // namespace

RoundedDigits::RoundedDigits(std::string_view numberText, std::int64_t decimals) {
  negative_ = !numberText.empty() && numberText.front() == '-';
  std::int64_t integerDigits = 0;
  bool inFraction = false;
  bool inExponent = false;
  bool exponentNegative = false;
  bool exponentHasDigits = false;
  std::int64_t exponent = 0;
  for (const char character : numberText) {
    if (inExponent) {
      if (IsDigit(character)) {
        exponent = std::min(exponent * 10 + (character - '0'), kExponentLimit);
        exponentHasDigits = true;
      } else if (character == '-' && !exponentHasDigits) {
        exponentNegative = true;
      }
    } else if (IsDigit(character)) {
      digits_ += character;
      if (!inFraction) ++integerDigits;
    } else if (character == '.') {
      inFraction = true;
    } else if (StartsExponent(character)) {
      inExponent = true;
    }
  }
  pointPosition_ = integerDigits + (exponentNegative ? -exponent : exponent);

  const std::int64_t dropped = pointPosition_ + decimals;
  if (TextDigit(dropped) < '5') return;
  roundedUp_ = true;
  lastKeptPosition_ = dropped - 1;
  const std::int64_t first = std::min<std::int64_t>(pointPosition_, 0);
  // The first dropped digit lies inside the text, so this walks the text's
  // digits (and at most the one zero before them) only.
  for (std::int64_t position = lastKeptPosition_; position >= first; --position) {
    if (TextDigit(position) != '9') {
      incrementPosition_ = position;
      return;
    }
  }
  incrementPosition_ = first - 1;
  leadingOne_ = true;
}

}  // namespace torve
