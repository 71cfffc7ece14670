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
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

TEST(Floor, IsStdFloorExactly) {
  constexpr long double kTwoTo63 = 9223372036854775808.0L;
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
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
  std::uniform_int_distribution<int> exponent(-20, 70);
  for (int i = 0; i < 200000; ++i) {
    const long double x = std::ldexp(mantissa(random), exponent(random));
    ASSERT_TRUE(SameValue(Floor(x), std::floor(x))) << static_cast<double>(x);
    const long double half = std::floor(x) + 0.5L;
    ASSERT_TRUE(SameValue(Floor(half), std::floor(half))) << static_cast<double>(half);
  }
}

}  // namespace
}  // namespace torve
