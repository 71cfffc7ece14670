#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace torve {

// A number's standard decimal text laid out in fixed form and rounded to a
// number of decimal places, half up on the magnitude, by its first dropped
// digit only. Only the text's own digits are kept; the zeros an exponent
// stands for are produced on demand, so "1D+99" costs no more than "1".
class RoundedDigits {
 public:
  RoundedDigits(std::string_view numberText, std::int64_t decimals);

  bool negative() const { return negative_; }
  // Integer digits after rounding, a carry's new leading 1 included; 0 when
  // the magnitude is below 1.
  std::int64_t IntegerDigitCount() const {
    return std::max<std::int64_t>(pointPosition_, 0) + (leadingOne_ ? 1 : 0);
  }
  // index 0 is the units digit.
  char IntegerDigit(std::int64_t index) const {
    return index < pointPosition_ ? Digit(pointPosition_ - 1 - index) : '1';
  }
  // index 0 is the first decimal place; index below the decimals asked for.
  char FractionDigit(std::int64_t index) const { return Digit(pointPosition_ + index); }

 private:
  // Positions count the text's digits from its first one; the point stands
  // before position pointPosition_.
  char TextDigit(std::int64_t position) const {
    if (position < 0 || position >= static_cast<std::int64_t>(digits_.size())) return '0';
    return digits_[static_cast<std::size_t>(position)];
  }
  char Digit(std::int64_t position) const {
    if (roundedUp_) {
      if (position == incrementPosition_) return static_cast<char>(TextDigit(position) + 1);
      if (position > incrementPosition_ && position <= lastKeptPosition_) return '0';
    }
    return TextDigit(position);
  }

  bool negative_ = false;
  std::string digits_;
  std::int64_t pointPosition_ = 0;
  bool roundedUp_ = false;
  std::int64_t incrementPosition_ = 0;  // the digit that the carry raised by one
  std::int64_t lastKeptPosition_ = 0;   // digits after the raised one up to here became 0
  bool leadingOne_ = false;
};

}  // namespace torve
