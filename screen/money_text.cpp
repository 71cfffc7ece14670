/*
 * Writes money as text, either from whole cents with integer arithmetic or through a picture whose
 * padding blanks are then stripped.
 */
#include "screen/money_text.h"

#include <charconv>
#include <string_view>

#include "platform/ascii_text.h"
#include "screen/picture_format.h"

namespace torve {

namespace {

constexpr std::string_view kDollarsPicture = "################,.##";
constexpr std::string_view kAmountPicture = "###,###,###,###.##";

std::string WithoutLeadingBlanks(std::string text) {
  // A text of blanks alone becomes empty.
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

char* WriteCentsText(char* at, std::int64_t cents) {
  const bool negative = cents < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  if (negative) *at++ = '-';
  at = std::to_chars(at, at + CENTS_TEXT_ROOM, magnitude / 100).ptr;
  // For -1205 the magnitude 1205 gives 12 and a fraction of 5, written as two digits: "-12.05".
  const auto fraction = static_cast<unsigned>(magnitude % 100);
  at[0] = '.';
  at[1] = static_cast<char>('0' + fraction / 10);
  at[2] = static_cast<char>('0' + fraction % 10);
  // No NUL is written; the returned end is what bounds the text.
  return at + 3;
}

std::string CentsText(std::int64_t cents) {
  char text[CENTS_TEXT_ROOM];
  return std::string(text, WriteCentsText(text, cents));
}

std::string DollarsText(std::int64_t cents) {
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  const std::string amount = WithoutLeadingBlanks(
      FormatWithPicture(kDollarsPicture, static_cast<double>(magnitude) / 100));
  // The picture sees only the magnitude, so the minus can stand before the dollar sign.
  return (cents < 0 ? "-$" : "$") + amount;
}

std::string AmountText(double dollars) {
  return std::string(WithoutOuterBlanks(FormatWithPicture(kAmountPicture, dollars)));
}

}  // namespace torve
