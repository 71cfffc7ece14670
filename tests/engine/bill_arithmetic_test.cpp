/*
 * Checks the rounding that the bill's money amounts go through. The first test holds Floor against
 * std::floor, first at chosen edge values and then at 200000 random ones, with SameValue as the
 * strict comparison. The second compares the money functions with results written out by hand, in
 * a table whose values are computed while it is built.
 */
#include "engine/bill_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace torve {
namespace {

// The same value, the sign of a zero included; any NaN for a NaN.
bool SameValue(long double a, long double b) {
  // NaN equals nothing, itself included, so it has to be settled before the == below; a NaN on one
  // side only is a mismatch.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // 0.0 == -0.0 holds, so only the sign bit shows a Floor that turns -0.0 into 0.0.
  return a == b && std::signbit(a) == std::signbit(b);
}

TEST(Floor, IsStdFloorExactly) {
  constexpr long double kTwoTo63 = 9223372036854775808.0L;
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  // The entries around 2^63 stand on both sides of the signed 64-bit limit, and those near 1 and 0
  // are the closest neighbours the type can hold.
  const long double kEdges[] = {0.0L,
                                -0.0L,
                                0.5L,
                                -0.5L,
                                1.5L,
                                -1.5L,
                                2.5L,
                                -2.5L,
                                0.49999999999999999999L,
                                std::nextafter(1.0L, 0.0L),
                                -std::nextafter(1.0L, 0.0L),
                                std::nextafter(-1.0L, 0.0L),
                                123456.99999999999999L,
                                -123456.99999999999999L,
                                100.99L * 200,
                                -1851.85L,
                                kTwoTo63 / 2 + 0.5L,
                                -(kTwoTo63 / 2 + 0.5L),
                                std::nextafter(kTwoTo63, 0.0L),
                                -std::nextafter(kTwoTo63, 0.0L),
                                kTwoTo63,
                                -kTwoTo63,
                                1e30L,
                                -1e30L,
                                1e308L * 100,
                                kInfinity,
                                -kInfinity,
                                std::numeric_limits<long double>::quiet_NaN(),
                                std::numeric_limits<long double>::denorm_min(),
                                -std::numeric_limits<long double>::denorm_min()};
  for (const long double x : kEdges) {
    EXPECT_TRUE(SameValue(Floor(x), std::floor(x))) << static_cast<double>(x);
  }
  // Money-sized and larger values of every magnitude, with fractions of all kinds.
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<long double> mantissa(-1.0L, 1.0L);
  // Scaling by 2^-20 to 2^70 takes the values from tiny fractions to beyond 2^63.
  std::uniform_int_distribution<int> exponent(-20, 70);
  for (int i = 0; i < 200000; ++i) {
    const long double x = std::ldexp(mantissa(random), exponent(random));
    ASSERT_TRUE(SameValue(Floor(x), std::floor(x))) << static_cast<double>(x);
    const long double half = std::floor(x) + 0.5L;
    ASSERT_TRUE(SameValue(Floor(half), std::floor(half))) << static_cast<double>(half);
  }
}

// Money rounds to the cent as floor(x x 100 + 0.5) / 100, floor also below
// zero, so a half cent goes up on both sides of zero; the rate adjustment is
// cut down. The values are exact halves in binary, where the rules differ.
TEST(MoneyArithmetic, HalfCentsGoUpAndTheAdjustmentIsCutDown) {
  struct Case {
    const char* name;
    double value;
    double expected;
  };
  // For example, 2 % of 100.25 is 2.005, and floor(200.5 + 0.5) / 100 gives 2.01. The adjustment
  // adds no half: -1.5 % of 100.99 is -1.51485, which goes down to -1.52. Average costs keep one
  // decimal, so 10.25 becomes 10.3 and -10.25 becomes -10.2.
  const Case cases[] = {
      {"round 0.125", RoundToCent(0.125L), 0.13},
      {"round -0.125", RoundToCent(-0.125L), -0.12},
      {"round -0.1", RoundToCent(-0.1L), -0.10},
      {"tax 1 % of 12.50", SalesTax(12.50, 0, 1), 0.13},
      {"tax 2 % of 100.25", SalesTax(100.25, 0, 2), 2.01},
      {"tax 2 % of 100.25 less 0.25", SalesTax(100.25, 0.25, 2), 2.00},
      {"tax -1 % of 12.50", SalesTax(12.50, 0, -1), -0.12},
      {"adjustment 1.5 % of 100.99", RateAdjustment(1.5, 100.99), 1.51},
      {"adjustment -1.5 % of 100.99", RateAdjustment(-1.5, 100.99), -1.52},
      {"adjustment 2 % of 0.25", RateAdjustment(2, 0.25), 0.00},
      {"10.25 cents per kWh", AverageCostCents(102.5, 1000), 10.3},
      {"10.2499 cents per kWh", AverageCostCents(102.499, 1000), 10.2},
      {"-10.25 cents per kWh", AverageCostCents(-102.5, 1000), -10.2},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, c.expected) << c.name;
}

}  // namespace
}  // namespace torve
