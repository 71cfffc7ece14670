#include "screen/shown_number.h"

#include <cstdint>

#include "screen/number_text.h"
#include "screen/rounded_digits.h"

namespace torve {

std::string ShownNumberText(double value, int decimals) {
  const RoundedDigits digits(NumberText(value), decimals);
  std::string text;
  const std::int64_t count = digits.IntegerDigitCount();
  for (std::int64_t index = count - 1; index >= 0; --index) text += digits.IntegerDigit(index);
  if (text.empty()) text = "0";
  bool zero = text == "0";
  if (decimals > 0) {
    text += '.';
    for (int index = 0; index < decimals; ++index) {
      const char digit = digits.FractionDigit(index);
      if (digit != '0') zero = false;
      text += digit;
    }
  }
  if (digits.negative() && !zero) text.insert(0, 1, '-');
  return text;
}

}  // namespace torve
