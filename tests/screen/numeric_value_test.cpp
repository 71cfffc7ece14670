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
    bool commasFormGroups;
  };
  const Case cases[] = {
      {"190,000", 190000, true},
      {"1,234,567", 1234567, true},
      {"1,234,567.5", 1234567.5, true},
      {" -10,000", -10000, true},
      {"+2,500kW", 2500, true},
      {"999,999", 999999, true},
      {"190000", 190000, true},
      {"12.5kW", 12.5, true},
      {"1,000e3", 1e6, true},
      // Not a grouping: the comma ends the number, as any other character does,
      // and the text is not one a field takes.
      {"12,5", 12, false},
      {"1,0000", 1, false},
      {"1,00", 1, false},
      {"1,000,00", 1000, false},
      {"1234,567", 1234, false},
      {"0,114", 0, false},
      {",000", 0, false},
      {"1.5,000", 1.5, false},
      {"1,,000", 1, false},
      {"1, 000", 1, false},
      {"", 0, true},
      {"abc", 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericValueWithGrouping(c.text), c.value) << c.text;
    EXPECT_EQ(CommasFormGroups(c.text), c.commasFormGroups) << c.text;
  }
}

}  // namespace
}  // namespace torve
