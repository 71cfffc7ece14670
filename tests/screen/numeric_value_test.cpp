#include "screen/numeric_value.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/runtime_error.h"

namespace torve {
namespace {

// An exponent beyond a double reads as the largest double of its sign, so that
// converting it reports an overflow instead of working with an infinity.
TEST(NumericValue, AHugeExponentGivesTheLargestDouble) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1e400", kLargest}, {"-1e400", -kLargest},
      {"1D999", kLargest}, {"9e99999999999999999999", kLargest},
      {"1e-400", 0},       {"1e308", 1e308},
      {"1e", 1},           {"12.5e+2kW", 1250},
  };
  for (const Case& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << c.text;
  EXPECT_THROW(NearestInt32(NumericValue("1e400")), RuntimeError);
}

TEST(NumericValueWithGrouping, CommasBetweenGroupsOfThreeDigitsAreDropped) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"190,000", 190000},
      {"1,234,567", 1234567},
      {"1,234,567.5", 1234567.5},
      {" -10,000", -10000},
      {"+2,500kW", 2500},
      {"999,999", 999999},
      {"190000", 190000},
      {"12.5kW", 12.5},
      {"1,000e3", 1e6},
      // Not a grouping: the comma ends the number, as any other character does.
      {"12,5", 12},
      {"1,0000", 1},
      {"1,00", 1},
      {"1,000,00", 1000},
      {"1234,567", 1234},
      {"0,114", 0},
      {",000", 0},
      {"1.5,000", 1.5},
      {"1,,000", 1},
      {"1, 000", 1},
      {"", 0},
      {"abc", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericValueWithGrouping(c.text), c.value) << c.text;
  }
}

}  // namespace
}  // namespace torve
