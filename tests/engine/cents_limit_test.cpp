/*
 * Checks the range in which a double still tells neighbouring cents apart, and the running total
 * in whole cents held to the same bound. The first test puts one table through both the predicate
 * and its throwing form, so the two have to agree on every amount. The second carries a single
 * total through accepted and refused additions, so each step depends on the ones before it.
 */
#include "engine/cents_limit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/runtime_error.h"

namespace torve {
namespace {

TEST(CentsLimit, AmountsBelow2To46DollarsAreToldApart) {
  struct Case {
    const char* name;
    double dollars;
    bool toldApart;
  };
  // Just below 2^46 neighbouring doubles lie 2^-7 = 0.0078125 apart, less than a cent; from 2^46
  // on they lie 2^-6 = 0.015625 apart, so two amounts a cent apart may become one.
  const Case cases[] = {
      {"zero", 0, true},
      {"a bill", 2267.79, true},
      {"seventy trillion dollars", 7e13, true},
      {"2^46 dollars", 70368744177664.0, false},
      {"negative past the limit", -1e14, false},
      {"a fuel rate of 1e300 billed", 1e300, false},
      {"infinite", std::numeric_limits<double>::infinity(), false},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CentsTellApart(c.dollars), c.toldApart);
    if (c.toldApart) {
      EXPECT_NO_THROW(RequireCentsTellApart(c.dollars));
    } else {
      try {
        RequireCentsTellApart(c.dollars);
        ADD_FAILURE() << "no error raised";
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), kErrorOverflow);
      }
    }
  }
}

// Two bills each within the limit can sum past it; the total is kept as it
// was, never wrapped or rounded.
TEST(CentsLimit, SumsPastTheLimitAreRefusedAndLeaveTheTotal) {
  constexpr std::int64_t kMost = 7036874417766399;  // 2^46 dollars less a cent
  std::int64_t total = 0;
  EXPECT_TRUE(AddCentsWithinLimit(total, kMost - 5));
  EXPECT_TRUE(AddCentsWithinLimit(total, 5));
  EXPECT_EQ(total, kMost);
  EXPECT_FALSE(AddCentsWithinLimit(total, 1));
  EXPECT_EQ(total, kMost);
  EXPECT_TRUE(AddCentsWithinLimit(total, -kMost));
  EXPECT_EQ(total, 0);
  // Added to zero neither extreme overflows, so it is the limit that refuses them. The minimum has
  // no positive counterpart, so a check that negated it first would overflow.
  EXPECT_FALSE(AddCentsWithinLimit(total, std::numeric_limits<std::int64_t>::max()));
  EXPECT_FALSE(AddCentsWithinLimit(total, std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(total, 0);
  EXPECT_FALSE(CentsTotalTellsApart(kMost + 1));
  EXPECT_TRUE(CentsTotalTellsApart(-kMost));
}

}  // namespace
}  // namespace torve
