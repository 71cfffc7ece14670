/*
 * Checks how numbers become text: a sign position, no zero before the decimal point, and an
 * exponent once the digits no longer fit. Tables of cases fix the form for integers, singles and
 * doubles. The two long tests then compare quicker ways of writing with slower ones over many
 * values: AppendPlainNumber against PlainNumberText, and NumberText against NumberTextByToChars.
 * Their random generators have fixed seeds, so a failure comes back on the next run.
 */
#include "screen/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace torve {
namespace {

// A number that isn't negative gets a blank where the minus would stand. The smallest value is
// included because its positive counterpart doesn't fit in 32 bits.
TEST(NumberTextTest, IntegersHaveASignPosition) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, " 0"},
      {150, " 150"},
      {-5, "-5"},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

// The fixed form holds as long as leading zeros and digits together take at most seven places.
// 0.0012345 has two zeros and five digits and stays fixed; 1.5e-7 has six zeros and two digits,
// eight places, and takes the exponent. Whole numbers change over at eight digits, even when most
// are zeros, as 1E+07 shows.
TEST(NumberTextTest, SingleKeepsSevenSignificantDigits) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {150.0f, " 150"},
      {0.35f, " .35"},
      {0.3f, " .3"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {-0.001f, "-.001"},
      {2999.9f, " 2999.9"},
      {2999.99f, " 2999.99"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      // Largest whole numbers of the fixed form, and the first that are not.
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {16777215.0f, " 1.677722E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {3.4e38f, " 3.4E+38"},
      // Small values: fixed while the leading zeros and digits fit in seven.
      {1e-5f, " .00001"},
      {0.0012345f, " .0012345"},
      {1e-7f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {1.0f / 300.0f, " 3.333333E-03"},
      {1.234567e-3f, " 1.234567E-03"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberTextTest, DoubleKeepsSixteenSignificantDigits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, " 0"},
      {-0.0, " 0"},
      {0.1 + 0.2, " .3"},
      {0.1, " .1"},
      {100.0, " 100"},
      {1234.5, " 1234.5"},
      {-1234.56, "-1234.56"},
      {2.675, " 2.675"},
      {1.005, " 1.005"},
      {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"},
      {1.0 / 30.0, " 3.333333333333333D-02"},
      {0.0001, " .0001"},
      {1e-5, " .00001"},
      // Whole numbers: 16 digits stay fixed, 17 take the exponent.
      {1e15, " 1000000000000000"},
      {9999999999999998.0, " 9999999999999998"},
      {1e16, " 1D+16"},
      {1e17, " 1D+17"},
      {1.5e17, " 1.5D+17"},
      {-1.5e17, "-1.5D+17"},
      {123456789012345678.0, " 1.234567890123457D+17"},
      // Small values: fixed while the leading zeros and digits fit in sixteen.
      {1e-16, " .0000000000000001"},
      {1.5e-16, " 1.5D-16"},
      {1e-17, " 1D-17"},
      // Exponents past two digits keep all of their digits.
      {1e100, " 1D+100"},
      {-1e-300, "-1D-300"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberTextTest, SingleAndDoubleTextsOfTheSameValueDiffer) {
  EXPECT_EQ(NumberText(0.1f), " .1");
  // Widening keeps the value of the single, 0.1000000014901161..., and sixteen digits make visible
  // the difference from 0.1 that seven digits hide.
  EXPECT_EQ(NumberText(static_cast<double>(0.1f)), " .1000000014901161");
}

TEST(NumberTextTest, PlainTextDropsOnlyTheBlank) {
  EXPECT_EQ(PlainNumberText(std::int32_t{150}), "150");
  EXPECT_EQ(PlainNumberText(std::int32_t{-5}), "-5");
  EXPECT_EQ(PlainNumberText(0.5f), ".5");
  EXPECT_EQ(PlainNumberText(-0.25f), "-.25");
  EXPECT_EQ(PlainNumberText(1e17), "1D+17");
  EXPECT_EQ(PlainNumberText(-2.5), "-2.5");
}

// The quick ways of AppendPlainNumber (whole numbers, sixteenths) write what
// the 16-digit text does, next to the limits where they stop and beyond.
TEST(NumberTextTest, AppendedPlainTextIsThePlainText) {
  // The list holds values on both sides of 1e11 and 1e15, and thirty-seconds such as 7.03125,
  // which are not whole sixteenths. Infinity and NaN must match too; comparing texts makes that
  // possible, since a NaN doesn't equal itself.
  std::vector<double> values = {0,
                                -0.0,
                                6,
                                6.25,
                                -6.25,
                                8.875,
                                0.25,
                                -0.5,
                                0.0625,
                                1e11 - 0.0625,
                                1e11,
                                1e11 + 0.5,
                                1e15 - 1,
                                1e15,
                                1e17,
                                0.1,
                                6.35,
                                1.0 / 32,
                                7.03125,
                                2.675,
                                std::numeric_limits<double>::infinity(),
                                std::nan("")};
  std::mt19937_64 random(14);
  for (int i = 0; i < 100000; ++i) {
    // Picks a size from 1 to 1e12, then a random count of sixteenths below it, so small and large
    // amounts are equally well covered. Even rounds give positive values and odd ones negative.
    const double scale = std::pow(10.0, static_cast<double>(random() % 13));
    values.push_back(static_cast<double>(random() % static_cast<std::uint64_t>(scale * 16)) /
                     (i % 2 == 0 ? 16 : -16));
  }
  for (const double value : values) {
    // Starting with text already in the string shows that the number is added behind it and
    // doesn't replace it.
    std::string text = "x";
    AppendPlainNumber(text, value);
    ASSERT_EQ(text, "x" + PlainNumberText(value)) << value;
  }
}

// Infinity keeps the sign position of ordinary numbers, and the plain text of a NaN has no blank.
TEST(NumberTextTest, NonFiniteValuesGiveAText) {
  EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity()), " INF");
  EXPECT_EQ(NumberText(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(PlainNumberText(std::nan("")), "NAN");
}

// The whole-number rounding gives to_chars's texts: amounts and prices as the bill makes
// them, halves and ties at the sixteenth digit, negatives, large and small values, the
// neighbours of every power of ten, and random values over every decimal exponent.
TEST(NumberTextTest, TheFastRoundingGivesTheTextsOfToChars) {
  std::vector<double> values = {0.1 + 0.2,
                                1.0 / 3.0,
                                2.0 / 3.0,
                                1.005,
                                2.675,
                                0.5,
                                1.5,
                                4503599627370495.5,
                                4503599627370496.0,
                                1234567890123456.5,
                                1234567890123457.5,
                                999999999999999.5,
                                9999999999999998.0,
                                9007199254740991.0,
                                9007199254740992.0,
                                1e16,
                                1e-7,
                                9.99999e-8,
                                123456.7890123456789,
                                0.04523,
                                0.0452300000000001};
  // Runs from -2,000.00 to 20,000.00 in steps of seven cents, so that the last digits vary without
  // visiting every cent.
  for (std::int64_t cents = -200000; cents <= 2000000; cents += 7) {
    values.push_back(static_cast<double>(cents) / 100);            // amounts
    values.push_back(static_cast<double>(cents) / 100000);         // prices of five decimals
    values.push_back(static_cast<double>(cents) * 0.01 * 1.0625);  // amounts with a tax
  }
  // Tripling covers all sizes up to 2^53 in few steps. The last product stays near 3 * 2^53, well
  // inside 64 bits.
  for (std::int64_t whole = 1; whole < (std::int64_t{1} << 53); whole = whole * 3 + 1) {
    values.push_back(static_cast<double>(whole) + 0.5);  // halves, up to the last that exist
    values.push_back(static_cast<double>(whole) + 0.25);
    values.push_back(static_cast<double>(whole) / 1024);
  }
  for (int exponent = -20; exponent <= 20; ++exponent) {
    const double power = std::pow(10.0, exponent);
    values.push_back(power);
    // The doubles just below and above a power of ten are where rounding can carry into one more
    // digit, which also moves the point or the exponent.
    values.push_back(std::nextafter(power, 0.0));
    values.push_back(std::nextafter(power, 1e300));
    values.push_back(power * 9.999999999999999);
    values.push_back(power * 9.9999999999999995);
    values.push_back(power * 0.99999999999999995);
  }
  std::mt19937_64 random(20261230);
  std::uniform_real_distribution<double> exponents(-18, 18);
  // The exponent is drawn evenly, not the value; otherwise nearly all the numbers would lie close
  // to the upper end.
  for (int i = 0; i < 200000; ++i) values.push_back(std::pow(10.0, exponents(random)));
  // The low 52 bits are random and the exponent field runs from 960 to 1079. With the bias of 1023
  // that gives sizes from 2^-63 up to just below 2^57. The sign bit stays 0, as the loop below
  // tries both signs.
  for (int i = 0; i < 50000; ++i) {
    // Any double's bits whose exponent lies near the ones the bill uses.
    const std::uint64_t bits =
        (random() & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{960 + random() % 120} << 52);
    values.push_back(std::bit_cast<double>(bits));
  }
  // Counts every difference but reports only the first ten, so a general fault doesn't flood the
  // output. Doubles and singles share the count.
  int differing = 0;
  for (const double value : values) {
    for (const double signedValue : {value, -value}) {
      const std::string fast = NumberText(signedValue);
      const std::string reference = NumberTextByToChars(signedValue);
      if (fast != reference && ++differing <= 10) {
        // Hexadecimal output shows the exact bits of the value, which a rounded decimal text would
        // hide.
        ADD_FAILURE() << std::hexfloat << signedValue << ": " << fast << " against " << reference;
      }
      // The values are small enough to fit a single, so the same list also tests the seven-digit
      // rounding.
      const auto single = static_cast<float>(signedValue);
      if (NumberText(single) != NumberTextByToChars(single) && ++differing <= 10) {
        ADD_FAILURE() << std::hexfloat << single << ": " << NumberText(single) << " against "
                      << NumberTextByToChars(single);
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace torve
