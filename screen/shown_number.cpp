#include "screen/shown_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "screen/number_text.h"
#include "screen/rounded_digits.h"

namespace torve {

namespace {

constexpr int kSignificantDigits = 16;
// Kept digits of a whole number that cannot overflow 64 bits, one added.
constexpr int kMostKeptDigits = 18;
// Units of values done without digits: 13 digits, within the 14 of the
// shortest digits' rule.
constexpr double kMostUnits = 1e13;
// Room for the whole part of kept digits, one added by the rounding.
constexpr std::ptrdiff_t kMostIntegerChars = 24;
// 10^0 to 10^kMostKeptDigits, each exact in a double.
constexpr auto kPowersOfTen = [] {
  std::array<double, kMostKeptDigits + 1> powers{};
  double power = 1;
  for (double& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// The digits of to_chars' scientific text ("d.ddde+XX") without the point,
// and the power of ten of the first; false past mostDigits digits.
struct ScientificDigits {
  char digits[kSignificantDigits];
  int count = 0;
  int exponent = 0;
};
bool ReadScientific(const char* text, const char* end, int mostDigits, ScientificDigits& read) {
  const char* at = text;
  for (; at < end && *at != 'e'; ++at) {
    if (*at == '.') continue;
    if (read.count == mostDigits) return false;
    read.digits[read.count++] = *at;
  }
  if (at == end) return false;
  int exponent = 0;
  for (const char* digit = at + 2; digit < end; ++digit) exponent = exponent * 10 + (*digit - '0');
  read.exponent = at[1] == '-' ? -exponent : exponent;
  return true;
}

// The first kept digits (zeros past the last) as a whole number, rounded half
// up by the digit after them.
std::uint64_t KeptUnits(const ScientificDigits& read, int kept) {
  std::uint64_t units = 0;
  for (int i = 0; i < kept; ++i) units = units * 10 + (i < read.count ? read.digits[i] - '0' : 0);
  if (kept >= 0 && kept < read.count && read.digits[kept] >= '5') ++units;
  return units;
}

// The value in units of the last decimal shown, rounded as ShownNumberTextByDigits
// rounds it; false where the kept digits would not fit.
bool ShownUnits(double magnitude, int decimals, std::uint64_t& units) {
  if (magnitude == 0) {
    units = 0;
    return true;
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  ScientificDigits read;
  if (!ReadScientific(buffer, result.ptr, kSignificantDigits, read)) return false;
  // Digit i stands at 10^(exponent - i); the last one shown is at 10^-decimals.
  const int kept = read.exponent + decimals + 1;
  if (kept > kMostKeptDigits) return false;
  units = KeptUnits(read, kept);
  return true;
}

// The same from the value's shortest round-trip digits, which to_chars makes
// several times faster than sixteen. They can differ from the 16-digit text
// only by a unit or two in its sixteenth digit; with at most 14 digits and
// the rounding place before the fourteenth, that changes the rounding only
// when the dropped digits are exactly one half, which is left to the 16 digits.
bool ShownUnitsFromShortest(double magnitude, int decimals, std::uint64_t& units) {
  constexpr int kMostDigits = 14;
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  ScientificDigits read;
  if (!ReadScientific(buffer, result.ptr, kMostDigits, read)) return false;
  const int kept = read.exponent + decimals + 1;
  if (kept > kMostDigits - 1) return false;
  if (kept >= 0 && read.count == kept + 1 && read.digits[kept] == '5') return false;
  units = KeptUnits(read, kept);
  return true;
}

// The same for a value that is the double nearest a number of units (the
// cents a bill's rounding leaves): its 16-digit text is that number's own
// digits, give or take a unit in the sixteenth digit, which cannot move the
// rounding of digits that are all zero. No digits need to be made at all.
bool ShownUnitsOfWholeUnits(double magnitude, int decimals, std::uint64_t& units) {
  const double scale = kPowersOfTen[static_cast<std::size_t>(decimals)];
  const double whole = std::nearbyint(magnitude * scale);
  if (!(whole < kMostUnits) || whole / scale != magnitude) return false;
  units = static_cast<std::uint64_t>(whole);
  return true;
}

// The same for a whole number and a half shown without decimals (an RKVA of
// 12.5): such a value is exactly its short decimal text, whose half rounds up.
bool ShownUnitsOfHalfUnit(double magnitude, int decimals, std::uint64_t& units) {
  if (decimals != 0 || !(magnitude < kMostUnits)) return false;
  const double whole = std::floor(magnitude);
  if (magnitude - whole != 0.5) return false;
  units = static_cast<std::uint64_t>(whole) + 1;
  return true;
}

// The same for a value whose digits lie away from the half of the rounding
// place, shown with up to two decimals: the 16-digit text lies within 5e-16 of
// the value, the scaled product within 1.2e-16 of its own, so both round
// alike unless the value is within 1e-14 of a half; that is left to the digits.
bool ShownUnitsAwayFromHalf(double magnitude, int decimals, std::uint64_t& units) {
  constexpr int kMostDecimals = 2;
  constexpr double kHalfMargin = 1e-14;
  if (decimals > kMostDecimals) return false;
  const double scaled = magnitude * kPowersOfTen[static_cast<std::size_t>(decimals)];
  if (!(scaled < kMostUnits)) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= scaled * kHalfMargin) return false;
  units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

// The same for a value of at least 1 next to the half of the rounding place
// (a half cent the bill's arithmetic leaves, 8890.025): whether its 16-digit
// text lies on or above that half, told without making the digits. The value
// times 10^decimals is exact in long double (53 bits times at most 7), and so
// is its distance from the half; the text rounds up when that distance is at
// least minus half a unit of the sixteenth digit. That half unit is not a
// binary fraction, so the distance never equals it; where the two lie too
// close for long double to tell, the digits decide.
bool ShownUnitsNearHalf(double magnitude, int decimals, std::uint64_t& units) {
  constexpr int kMostDecimals = 2;
  constexpr int kMostExponent = 12;
  if (decimals > kMostDecimals || !(magnitude >= 1)) return false;
  int exponent = 0;  // of the first digit
  while (exponent <= kMostExponent &&
         magnitude >= kPowersOfTen[static_cast<std::size_t>(exponent) + 1]) {
    ++exponent;
  }
  if (exponent > kMostExponent - decimals) return false;
  const long double scaled =
      static_cast<long double>(magnitude) * kPowersOfTen[static_cast<std::size_t>(decimals)];
  const auto whole = static_cast<std::uint64_t>(scaled);  // positive: cut down is floor
  const long double fromHalf = scaled - (static_cast<long double>(whole) + 0.5L);
  // Half a unit of the sixteenth digit, in units of the last decimal shown.
  const int halfUnitPower = kSignificantDigits - exponent - decimals;  // 10^-this, times 5
  const long double halfUnit =
      5.0L /
      (static_cast<long double>(kPowersOfTen[static_cast<std::size_t>(halfUnitPower - 1)]) * 10);
  const long double margin = halfUnit * 1e-6L;
  if (std::fabs(fromHalf + halfUnit) <= margin) return false;
  units = whole + (fromHalf >= -halfUnit ? 1 : 0);
  return true;
}

// Units of the last decimal as the number they stand for, "1289.02", written at at.
template <int Decimals>
char* WriteUnits(char* at, std::uint64_t units) {
  constexpr auto kScale = static_cast<std::uint64_t>(kPowersOfTen[Decimals]);
  char* end = std::to_chars(at, at + kMostIntegerChars, units / kScale).ptr;
  if constexpr (Decimals > 0) {
    *end++ = '.';
    std::uint64_t fraction = units % kScale;
    for (int i = Decimals - 1; i >= 0; --i) {
      end[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    end += Decimals;
  }
  return end;
}

char* WriteUnits(char* at, std::uint64_t units, int decimals) {
  switch (decimals) {
    case 0:
      return WriteUnits<0>(at, units);
    case 1:
      return WriteUnits<1>(at, units);
    case 2:
      return WriteUnits<2>(at, units);
    default:
      break;
  }
  const auto scale = static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(decimals)]);
  char* end = std::to_chars(at, at + kMostIntegerChars, units / scale).ptr;
  *end++ = '.';
  char fraction[24];
  const auto length =
      std::to_chars(fraction, fraction + sizeof fraction, units % scale).ptr - fraction;
  for (auto i = length; i < decimals; ++i) *end++ = '0';
  for (int i = 0; i < length; ++i) *end++ = fraction[i];
  return end;
}

// The magnitude's units of the last decimal shown, by the cheapest way that
// holds for it; false where only the digits can tell.
bool ShownUnitsOf(double value, int decimals, std::uint64_t& units) {
  if (!std::isfinite(value) || decimals < 0 || decimals > kMostKeptDigits) return false;
  if (value == 0) {
    units = 0;
    return true;
  }
  const double magnitude = std::fabs(value);
  return ShownUnitsOfWholeUnits(magnitude, decimals, units) ||
         ShownUnitsOfHalfUnit(magnitude, decimals, units) ||
         ShownUnitsAwayFromHalf(magnitude, decimals, units) ||
         ShownUnitsNearHalf(magnitude, decimals, units) ||
         ShownUnitsFromShortest(magnitude, decimals, units) ||
         ShownUnits(magnitude, decimals, units);
}

}  // namespace

std::int64_t ShownCents(double dollars) {
  constexpr int kCentDecimals = 2;
  constexpr auto kMostCents = static_cast<std::uint64_t>(kPowersOfTen[kMostKeptDigits]);
  std::uint64_t units = 0;
  if (ShownUnitsOf(dollars, kCentDecimals, units) && units < kMostCents) {
    const auto cents = static_cast<std::int64_t>(units);
    return std::signbit(dollars) ? -cents : cents;
  }
  const RoundedDigits digits(NumberText(dollars), kCentDecimals);
  const std::int64_t integerDigits = digits.IntegerDigitCount();
  if (integerDigits + kCentDecimals > kMostKeptDigits) {
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
    return digits.negative() ? -kLimit : kLimit;
  }
  std::int64_t cents = 0;
  for (std::int64_t index = integerDigits - 1; index >= 0; --index) {
    cents = cents * 10 + (digits.IntegerDigit(index) - '0');
  }
  cents = cents * 10 + (digits.FractionDigit(0) - '0');
  cents = cents * 10 + (digits.FractionDigit(1) - '0');
  return digits.negative() ? -cents : cents;
}

char* WriteShownNumber(char* at, double value, int decimals) {
  std::uint64_t units = 0;
  if (!ShownUnitsOf(value, decimals, units)) return nullptr;
  if (std::signbit(value) && units != 0) *at++ = '-';
  return WriteUnits(at, units, decimals);
}

void AppendShownNumber(std::string& out, double value, int decimals) {
  char text[SHOWN_NUMBER_ROOM];
  const char* end = WriteShownNumber(text, value, decimals);
  if (end == nullptr) {
    out += ShownNumberTextByDigits(value, decimals);
  } else {
    out.append(text, static_cast<std::size_t>(end - text));
  }
}

std::string ShownNumberText(double value, int decimals) {
  std::string text;
  AppendShownNumber(text, value, decimals);
  return text;
}

std::string ShownNumberTextByDigits(double value, int decimals) {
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
