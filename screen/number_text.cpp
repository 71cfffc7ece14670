#include "screen/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace torve {
namespace {

// Decimal digits of a magnitude rounded to a number of significant digits:
// value = 0.d1d2... x 10^(exponent + 1), i.e. d1 stands at 10^exponent. The
// digits stay on the stack: a batch writes millions of these.
struct SignificantDigits {
  std::array<char, 32> digits{};
  int count = 0;
  int exponent = 0;
  std::string_view Digits() const { return {digits.data(), static_cast<std::size_t>(count)}; }
};

// The digits of to_chars's scientific text (the exact binary value rounded, ties to even).
SignificantDigits RoundByText(double magnitude, int significant) {
  // to_chars rounds the exact binary value, so 0.1 + 0.2 comes out as 3.0...0e-01.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, significant - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t exponentAt = text.find('e');
  SignificantDigits rounded;
  for (const char character : text.substr(0, exponentAt)) {
    if (character != '.') rounded.digits[static_cast<std::size_t>(rounded.count++)] = character;
  }
  const std::string_view exponent = text.substr(exponentAt + 1);
  std::from_chars(exponent.data() + (exponent.front() == '+' ? 1 : 0),
                  exponent.data() + exponent.size(), rounded.exponent);
  return rounded;
}

__extension__ typedef unsigned __int128 Wide;

constexpr int kLargestScale = 22;  // 10^22 x a 53-bit significand fits 128 bits
constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

Wide PowerOfTen(int exponent) {
  return exponent < 20
             ? Wide{kPowersOfTen[static_cast<std::size_t>(exponent)]}
             : Wide{kPowersOfTen[19]} * kPowersOfTen[static_cast<std::size_t>(exponent - 19)];
}

// The same digits as RoundByText in whole-number arithmetic, for a finite magnitude whose
// rounding place lies at 10^0 or below and whose scaled significand fits 128 bits; false
// for any other.
bool RoundExactly(double magnitude, int significant, SignificantDigits& rounded) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  if (biased == 0 || biased == 0x7FF) return false;  // subnormal, or not finite
  const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                  << 52;
  const int binaryExponent = biased - 1075;  // magnitude = significand x 2^binaryExponent
  // The decimal exponent of the leading digit, estimated from the binary one and then set
  // right by the whole part of the scaled value.
  // (78913 / 2^18 is log10(2) to within 2e-7; the shift rounds towards minus infinity.)
  int exponent = ((binaryExponent + 52) * 78913) >> 18;
  const std::uint64_t lowest = kPowersOfTen[static_cast<std::size_t>(significant - 1)];
  const std::uint64_t highest = kPowersOfTen[static_cast<std::size_t>(significant)];
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = significant - 1 - exponent;
    if (scale < 0 || scale > kLargestScale) return false;
    const Wide scaled = Wide{significand} * PowerOfTen(scale);
    Wide whole;
    Wide remainder = 0;
    Wide half = 0;
    if (binaryExponent >= 0) {
      if (binaryExponent > 10) return false;
      whole = scaled << binaryExponent;
    } else {
      const int shift = -binaryExponent;
      if (shift >= 127) return false;
      whole = scaled >> shift;
      remainder = scaled & ((Wide{1} << shift) - 1);
      half = Wide{1} << (shift - 1);
    }
    if (whole < lowest) {
      --exponent;
      continue;
    }
    if (whole >= highest) {
      ++exponent;
      continue;
    }
    auto digits = static_cast<std::uint64_t>(whole);
    // Ties go to the even digit, as to_chars rounds them.
    if (remainder > half || (remainder == half && half != 0 && (digits & 1) != 0)) ++digits;
    if (digits == highest) {
      digits = lowest;
      ++exponent;
    }
    // The trailing zeros dropped before the digits are written.
    int count = significant;
    while (count > 1 && digits % 10 == 0) {
      digits /= 10;
      --count;
    }
    rounded.count = count;
    rounded.exponent = exponent;
    for (int place = count - 1; place >= 0; --place) {
      rounded.digits[static_cast<std::size_t>(place)] = static_cast<char>('0' + digits % 10);
      digits /= 10;
    }
    return true;
  }
  return false;
}

enum class Rounding { kFastest, kByText };

SignificantDigits RoundToSignificant(double magnitude, int significant, Rounding rounding) {
  SignificantDigits rounded;
  if (rounding == Rounding::kByText || !RoundExactly(magnitude, significant, rounded)) {
    rounded = RoundByText(magnitude, significant);
  }
  while (rounded.count > 1 && rounded.digits[static_cast<std::size_t>(rounded.count - 1)] == '0')
    --rounded.count;
  return rounded;
}

std::string ExponentText(int exponent, char letter) {
  std::string text(1, letter);
  text += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

// The text without its sign position.
std::string MagnitudeText(double magnitude, int significant, char exponentLetter,
                          Rounding rounding = Rounding::kFastest) {
  if (magnitude == 0) return "0";
  if (std::isinf(magnitude)) return "INF";
  if (std::isnan(magnitude)) return "NAN";
  // A whole number of fewer digits than significant is its own text.
  double wholeLimit = 1;  // 10^(significant - 1), exact
  for (int i = 1; i < significant; ++i) wholeLimit *= 10;
  if (magnitude < wholeLimit && magnitude == std::floor(magnitude)) {
    char buffer[24];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(magnitude));
    return std::string(buffer, result.ptr);
  }
  const SignificantDigits rounded = RoundToSignificant(magnitude, significant, rounding);
  const std::string_view digits = rounded.Digits();
  const int count = rounded.count;
  const int exponent = rounded.exponent;
  std::string text;
  if (exponent >= 0 && exponent < significant) {
    const int integerDigits = exponent + 1;
    if (count <= integerDigits) {
      text.append(digits);
      text.append(static_cast<std::size_t>(integerDigits - count), '0');
      return text;
    }
    text.append(digits.substr(0, static_cast<std::size_t>(integerDigits)));
    text += '.';
    text.append(digits.substr(static_cast<std::size_t>(integerDigits)));
    return text;
  }
  if (exponent < 0 && -exponent - 1 + count <= significant) {
    text += '.';
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text.append(digits);
    return text;
  }
  text.append(digits.substr(0, 1));
  if (count > 1) {
    text += '.';
    text.append(digits.substr(1));
  }
  text += ExponentText(exponent, exponentLetter);
  return text;
}

std::string SignedText(bool negative, std::string magnitude) {
  magnitude.insert(magnitude.begin(), negative ? '-' : ' ');
  return magnitude;
}

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 16;
// Whole doubles below 10^15 are their own digits.
constexpr double kDoubleWholeLimit = 1e15;
// Sixteenths below 10^11 have at most 11 + 4 digits, all of them exact.
constexpr double kShortFractionLimit = 1e11;
constexpr double kFractionSixteenths = 16;
constexpr int kFractionDigits = 4;
constexpr double kFractionScale = 10000;  // 10^kFractionDigits

}  // namespace

std::string NumberText(std::int32_t value) {
  const std::int64_t wide = value;
  return SignedText(wide < 0, std::to_string(wide < 0 ? -wide : wide));
}

std::string NumberText(float value) {
  const bool negative = std::signbit(value) && value != 0;
  return SignedText(negative,
                    MagnitudeText(std::fabs(static_cast<double>(value)), kSingleDigits, 'E'));
}

std::string NumberText(double value) {
  const bool negative = std::signbit(value) && value != 0;
  return SignedText(negative, MagnitudeText(std::fabs(value), kDoubleDigits, 'D'));
}

std::string NumberTextByToChars(float value) {
  const bool negative = std::signbit(value) && value != 0;
  return SignedText(negative, MagnitudeText(std::fabs(static_cast<double>(value)), kSingleDigits,
                                            'E', Rounding::kByText));
}

std::string NumberTextByToChars(double value) {
  const bool negative = std::signbit(value) && value != 0;
  return SignedText(negative,
                    MagnitudeText(std::fabs(value), kDoubleDigits, 'D', Rounding::kByText));
}

std::string PlainNumberText(std::int32_t value) {
  std::string text = NumberText(value);
  return text[0] == ' ' ? text.substr(1) : text;
}

std::string PlainNumberText(float value) {
  std::string text = NumberText(value);
  return text[0] == ' ' ? text.substr(1) : text;
}

std::string PlainNumberText(double value) {
  std::string text = NumberText(value);
  return text[0] == ' ' ? text.substr(1) : text;
}

void AppendPlainNumber(std::string& out, double value) {
  const double magnitude = std::fabs(value);
  if (magnitude < kDoubleWholeLimit && magnitude == std::floor(magnitude)) {
    if (value < 0) out += '-';
    char buffer[24];
    out.append(
        buffer,
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(magnitude)).ptr);
    return;
  }
  // A value below 10^11 with at most four binary fraction digits (6.25,
  // 8.875) is exactly its short decimal text, at most 15 digits, which the
  // 16-digit rounding keeps; as MagnitudeText writes it, no 0 before the point.
  if (magnitude < kShortFractionLimit) {
    const double sixteenths = magnitude * kFractionSixteenths;
    if (sixteenths == std::floor(sixteenths)) {
      const double whole = std::floor(magnitude);
      auto fraction = static_cast<std::uint64_t>((magnitude - whole) * kFractionScale);
      if (value < 0) out += '-';
      char buffer[24];
      if (whole > 0) {
        out.append(
            buffer,
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(whole)).ptr);
      }
      out += '.';
      char digits[kFractionDigits];
      for (int i = kFractionDigits - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
      }
      int count = kFractionDigits;
      while (digits[count - 1] == '0') --count;
      out.append(digits, static_cast<std::size_t>(count));
      return;
    }
  }
  out += PlainNumberText(value);
}

}  // namespace torve
