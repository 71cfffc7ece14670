#include "screen/shown_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace torve {
namespace {

// Halves move away from zero, so -0.005 gives "-0.01", but a value that rounds to zero loses its
// minus sign: -0.004 gives "0.00".
TEST(ShownNumberTest, RoundsTheSixteenDigitTextHalfUp) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1289.017, 2, "1289.02"},
      {-0.004, 2, "0.00"},
      {-0.005, 2, "-0.01"},
      {0, 2, "0.00"},
      {-0.0, 1, "0.0"},
      {2.675, 2, "2.68"},
      {0.125, 2, "0.13"},
      {999.995, 2, "1000.00"},
      {12.3, 1, "12.3"},
      {1e15, 2, "1000000000000000.00"},
      {5e-324, 2, "0.00"},
      {7.5, 0, "8"},
      // The 16-digit text 9.994999999999999, although 9.995 is the shortest one.
      {9.995, 2, "9.99"},
      {0.285, 2, "0.29"},
      {12.5, 0, "13"},
      {4705.35, 2, "4705.35"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownNumberText(c.value, c.decimals), c.text) << c.value;
  // For these sizes only the agreement of the two functions is checked, not an exact text.
  for (const double large : {1e17, 1e300, -3.5e20}) {
    EXPECT_EQ(ShownNumberText(large, 2), ShownNumberTextByDigits(large, 2)) << large;
  }
}

// The whole-number way and the way by the digits agree on every value.
TEST(ShownNumberTest, QuickWayMatchesTheDigits) {
  std::mt19937_64 random(14);
  std::uniform_real_distribution<double> exponent(-12, 19);
  for (int i = 0; i < 200000; ++i) {
    // The exponent is drawn evenly, so tiny and huge values, from 1e-12 up to 1e19, come up
    // equally often.
    const double magnitude = std::pow(10.0, exponent(random));
    // Cents that a bill's arithmetic leaves, halves of a cent, short decimals, any value.
    const double value = i % 4 == 0 ? std::floor(magnitude * 100 + 0.5) / 100 + 0.005 * (i % 8 / 4)
                         : i % 4 == 1 ? std::round(magnitude * 1000) / 1000
                         : i % 4 == 2 ? std::round(magnitude * 20) / 20
                                      : magnitude;
    // 5 shares no factor with 4 or 8, so negative values fall on every kind above, including the
    // half cents added when i % 8 is 4.
    const double signedValue = (i % 5 == 0) ? -value : value;
    for (const int decimals : {0, 1, 2, 6}) {
      ASSERT_EQ(ShownNumberText(signedValue, decimals),
                ShownNumberTextByDigits(signedValue, decimals))
          << signedValue << " " << decimals;
    }
  }
  EXPECT_EQ(ShownNumberText(std::numeric_limits<double>::infinity(), 2),
            ShownNumberTextByDigits(std::numeric_limits<double>::infinity(), 2));
}

// The cents counted are the cents the 2-decimal text shows, near half cents too.
TEST(ShownNumberTest, ShownCentsAreTheCentsOfTheText) {
  std::mt19937_64 random(22);
  std::uniform_real_distribution<double> exponent(-4, 15);
  for (int i = 0; i < 200000; ++i) {
    const double magnitude = std::pow(10.0, exponent(random));
    const double value = i % 3 == 0   ? std::floor(magnitude * 100) / 100 + 0.005
                         : i % 3 == 1 ? std::round(magnitude * 100) / 100
                                      : magnitude;
    const double signedValue = (i % 5 == 0) ? -value : value;
    const std::int64_t cents = ShownCents(signedValue);
    const std::uint64_t size = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : cents;
    std::string text = (cents < 0 ? "-" : "") + std::to_string(size / 100) + "." +
                       std::to_string(size % 100 / 10) + std::to_string(size % 10);
    ASSERT_EQ(text, ShownNumberTextByDigits(signedValue, 2)) << signedValue;
  }
  const struct {
    double dollars;
    std::int64_t cents;
  } edges[] = {{-0.0, 0},
               {-0.004, 0},
               {1e16, std::numeric_limits<std::int64_t>::max()},
               {-1e17, -std::numeric_limits<std::int64_t>::max()},
               {9999999999999.999, 1000000000000000}};
  for (const auto& edge : edges) EXPECT_EQ(ShownCents(edge.dollars), edge.cents) << edge.dollars;
}

// Values a few units in the last place either side of a half of the rounding
// place, where the 16-digit text may lie on either side of the half.
TEST(ShownNumberTest, ValuesNextToAHalfRoundAsTheirDigits) {
  std::mt19937_64 random(23);
  std::uniform_int_distribution<std::int64_t> count(0, 99999999999);
  for (int i = 0; i < 100000; ++i) {
    const std::int64_t units = count(random) >> (i % 30);
    for (const int decimals : {0, 1, 2}) {
      double value = (static_cast<double>(units) + 0.5) / std::pow(10.0, decimals);
      for (int step = 0; step < 4; ++step) value = std::nextafter(value, 0.0);
      for (int step = 0; step < 8; ++step) {
        ASSERT_EQ(ShownNumberText(value, decimals), ShownNumberTextByDigits(value, decimals))
            << value << " " << decimals;
        value = std::nextafter(value, 1e300);
      }
    }
  }
}

}  // namespace
}  // namespace torve
