/*
 * Checks the money texts: whole cents as plain and as dollar text, and dollar amounts rounded to
 * cents for a column.
 */
#include "screen/money_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace torve {
namespace {

TEST(MoneyText, EachFormWritesItsCents) {
  const struct {
    // A null dollars text skips DollarsText for that row; the two limits of the type are checked
    // in the plain form only.
    std::int64_t cents;
    const char* file;
    const char* dollars;
  } cases[] = {
      {0, "0.00", "$0.00"},
      {5, "0.05", "$0.05"},
      {-5, "-0.05", "-$0.05"},
      {-50, "-0.50", "-$0.50"},
      {123456, "1234.56", "$1,234.56"},
      {-123456789, "-1234567.89", "-$1,234,567.89"},
      {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07", nullptr},
      {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(CentsText(c.cents), c.file);
    char text[CENTS_TEXT_ROOM];
    // The length returned by WriteCentsText bounds the string, so the test needs no terminating
    // zero.
    EXPECT_EQ(std::string(text, WriteCentsText(text, c.cents)), c.file);
    if (c.dollars != nullptr) {
      EXPECT_EQ(DollarsText(c.cents), c.dollars);
    }
  }
}

TEST(MoneyText, AmountsOfAColumnRoundTheirDollars) {
  // Half a cent goes up here, while 0.004 falls to 0.00.
  EXPECT_EQ(AmountText(1234.565), "1,234.57");
  EXPECT_EQ(AmountText(0.004), "0.00");
  EXPECT_EQ(AmountText(-12.5), "-12.50");
  EXPECT_EQ(AmountText(999999999999.99), "999,999,999,999.99");
}

}  // namespace
}  // namespace torve
