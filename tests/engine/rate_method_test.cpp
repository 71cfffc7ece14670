/*
 * Checks the list of rate and method pairs from three sides: which pairs a demand allows, how a
 * pair is named and found again, and which of several priced pairs wins. RATE_METHODS is the
 * common reference, and its order matters, since allowed choices are compared in that order.
 */
#include "engine/rate_method.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/rate_eligibility.h"

namespace torve {
namespace {

TEST(RateMethods, TheAllowedChoicesAreTheListFilteredByTheDemandsRates) {
  // Several demands are neighbours, such as 29 to 32 or 499 and 500, so a bound that is off by one
  // in the span but not in DemandAllowsRate shows up.
  for (const std::int32_t demand :
       {-1, 0, 5, 29, 30, 31, 32, 499, 500, 525, 526, 9999, 10000, 999999}) {
    SCOPED_TRACE(demand);
    std::vector<RateMethod> expected;
    for (const RateMethod& choice : RATE_METHODS) {
      if (DemandAllowsRate(demand, choice.rate)) expected.push_back(choice);
    }
    const std::span<const RateMethod> allowed = AllowedRateMethods(demand);
    EXPECT_EQ(std::vector<RateMethod>(allowed.begin(), allowed.end()), expected);
    for (const RateMethod& choice : allowed) {
      EXPECT_EQ(RATE_METHODS[RateMethodIndex(choice)], choice);
    }
  }
}

TEST(RateMethods, EachChoiceHasOneDisplayNameAndOneKey) {
  struct Case {
    RateMethod choice;
    std::string_view displayName;
    std::string_view key;
  };
  // Under RATE_HLF the method makes no difference to name or key. The unknown method 7 is still
  // displayed as "standard", but its key is "none".
  const Case cases[] = {
      {{RATE_SMALL, METHOD_STANDARD}, "standard", "standard"},
      {{RATE_LARGE, METHOD_SHORTCUT}, "shortcut", "shortcut"},
      {{RATE_HLF, HLF_OWN_METHOD}, "load factor", "hlf"},
      {{RATE_HLF, METHOD_SHORTCUT}, "load factor", "hlf"},
      {{RATE_MEDIUM, 7}, "standard", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(MethodDisplayName(c.choice), c.displayName);
    EXPECT_EQ(MethodKey(c.choice), c.key);
  }
  EXPECT_EQ(MethodOfKey("Shortcut"), METHOD_SHORTCUT);
  EXPECT_EQ(MethodOfKey("STANDARD"), METHOD_STANDARD);
  // "hlf" is a key that MethodKey gives out but that does not lead back to a method.
  EXPECT_EQ(MethodOfKey("hlf"), std::nullopt);
  EXPECT_EQ(MethodOfKey("standar"), std::nullopt);
  EXPECT_EQ(RateMethodIndex({RATE_HLF, METHOD_SHORTCUT}), RATE_METHOD_COUNT - 1);
}

TEST(RateMethods, CheapestIsTheFirstOfTheLowestCents) {
  Cheapest none;
  EXPECT_FALSE(none.Found());

  Cheapest cheapest;
  cheapest.Offer(RATE_METHODS[0], 500);
  cheapest.Offer(RATE_METHODS[1], 400);
  cheapest.Offer(RATE_METHODS[2], 400);
  cheapest.Offer(RATE_METHODS[3], 401);
  ASSERT_TRUE(cheapest.Found());
  EXPECT_EQ(cheapest.Choice(), RATE_METHODS[1]);
  EXPECT_EQ(cheapest.Cents(), 400);
  // A negative amount wins like any lower one, so -1 cannot serve as a mark for "nothing offered
  // yet".
  cheapest.Offer(RATE_METHODS[4], -1);
  EXPECT_EQ(cheapest.Choice(), RATE_METHODS[4]);
}

}  // namespace
}  // namespace torve
