// Checks the standard decimal text of arbitrary single and double values: it
// reads back as the value rounded to 7 or 16 significant digits, has no
// leading or trailing zeros, and uses an exponent only where the fixed form
// would need more digits. Also runs the values through the report's pictures.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/number_text.h"
#include "screen/picture_format.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

double RoundedTo(double value, int significant) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value);
  return std::strtod(buffer, nullptr);
}

void CheckText(const std::string& text, double value, int significant, char letter) {
  Require(text.size() >= 2);
  Require(text[0] == (std::signbit(value) && value != 0 ? '-' : ' '));
  if (value == 0) {
    Require(text == " 0");
    return;
  }
  const std::string body = text.substr(1);
  Require(body[0] != '0');
  const std::size_t exponentAt = body.find(letter);
  const std::string mantissa = body.substr(0, exponentAt);
  const std::size_t point = mantissa.find('.');
  if (point != std::string::npos) Require(mantissa.back() != '0' && mantissa.back() != '.');
  int digits = 0;
  for (const char character : mantissa) {
    if (character >= '0' && character <= '9') ++digits;
  }
  if (exponentAt != std::string::npos) {
    Require(point == std::string::npos || point == 1);
    Require(digits <= significant);
    const int exponent = std::atoi(body.c_str() + exponentAt + 1);
    // Would the fixed form have fitted?
    const int fixedDigits = exponent >= 0 ? std::max(exponent + 1, digits) : -exponent - 1 + digits;
    Require(fixedDigits > significant);
  } else {
    // Fixed form: leading zeros after the point count too.
    Require(digits <= significant);
  }
  std::string readable = text;
  if (exponentAt != std::string::npos) readable[exponentAt + 1] = 'e';
  Require(std::strtod(readable.c_str(), nullptr) == RoundedTo(value, significant));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto single = input.ConsumeFloatingPoint<float>();
  const auto wide = input.ConsumeFloatingPoint<double>();
  if (std::isfinite(single)) CheckText(torve::NumberText(single), single, 7, 'E');
  if (std::isfinite(wide)) {
    CheckText(torve::NumberText(wide), wide, 16, 'D');
    for (const char* picture : {"  Billing Demand:      ###,###,### KW ", "  Tax Rate:   ## %   ",
                                "####.# \x9b/kWh", ".##", "#.##"}) {
      const std::string text = torve::FormatWithPicture(picture, wide);
      Require(text.size() >= std::string(picture).size());
    }
  }
  return 0;
}
