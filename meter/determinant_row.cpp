/*
 * Writes the integer figures of a determinant row as decimal text, without floating point, so that
 * no digit is changed by rounding.
 */
#include "meter/determinant_row.h"

namespace torve::meter {

namespace {

std::string ScaledText(std::int64_t value, std::int64_t scale, int decimals) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest 64-bit value, which has no
  // positive counterpart.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const auto unit = static_cast<std::uint64_t>(scale);
  std::string fraction = std::to_string(magnitude % unit);
  // Restores leading zeros: -50 with scale 1000 gives "50", then "050", then "-0.050". The scale
  // must be 10 to the power of decimals, or the padding count could wrap.
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return (negative ? "-" : "") + std::to_string(magnitude / unit) + "." + fraction;
}

}  // namespace

std::string ThousandthsText(std::int64_t thousandths) {
  return ScaledText(thousandths, 1000, 3);
}

std::string KwhText(std::int64_t milliwattHours) {
  std::string text = ScaledText(milliwattHours, 1000000, 6);
  // Keep three decimals at least.
  while (text.size() > 0 && text.back() == '0' && text[text.size() - 4] != '.') text.pop_back();
  return text;
}

std::string DeterminantRow::CoverageText() const {
  if (intervalsExpected <= 0) return "0.00";
  // Integer division cuts the rest: 2975 of 2976 intervals give 9996, so "99.96".
  const std::int64_t hundredths = intervalsPresent * 10000 / intervalsExpected;
  return ScaledText(hundredths, 100, 2);
}

}  // namespace torve::meter
