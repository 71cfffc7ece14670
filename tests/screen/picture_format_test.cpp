/*
 * Puts a number into the first number field of a picture, or a string into its first text place,
 * and copies the rest unchanged. A number field is made of # with commas and a point; a text place
 * is a pair of backslashes with nothing but blanks between them. A number that is too wide is
 * written in full behind a % sign, which makes the result longer than the picture. A string is cut
 * or padded to its place instead.
 */
#include "screen/picture_format.h"

#include <gtest/gtest.h>

#include <string>

namespace torve {
namespace {

// The hexadecimal escape ends at the slash because that is not a hexadecimal digit; a letter from
// a to f there would be read as part of it.
const std::string kAverageCostPicture = "####.# \x9b/kWh";

TEST(PictureFormatTest, NumbersThroughTheSystemsPictures) {
  struct Case {
    std::string picture;
    double value;
    std::string text;
  };
  // The sign and the commas need places too. 1,234,567,890 has 13 characters against the 11 of
  // ###,###,###, so it gets the % in front. In the tax rate picture the % behind the field is
  // plain text, while the one in %100 marks three digits in two places.
  const Case cases[] = {
      {kAverageCostPicture, 0, "   0.0 \x9b/kWh"},
      {kAverageCostPicture, 12.3, "  12.3 \x9b/kWh"},
      {kAverageCostPicture, 9999.0, "9999.0 \x9b/kWh"},
      {kAverageCostPicture, 1234.56, "1234.6 \x9b/kWh"},
      {kAverageCostPicture, -3.4, "  -3.4 \x9b/kWh"},
      {kAverageCostPicture, 10000.0, "%10000.0 \x9b/kWh"},
      {"  Billing Demand:      ###,###,### KW ", 1500, "  Billing Demand:            1,500 KW "},
      {"  Billing Demand:      ###,###,### KW ", 5, "  Billing Demand:                5 KW "},
      {"  Energy Used:         ###,###,### KWH", 123456789,
       "  Energy Used:         123,456,789 KWH"},
      {"  Energy Used:         ###,###,### KWH", 1234567890,
       "  Energy Used:         %1,234,567,890 KWH"},
      {"  Energy Used:         ###,###,### KWH", -1000, "  Energy Used:              -1,000 KWH"},
      {"  Tax Rate:                     ## %   ", 6, "  Tax Rate:                      6 %   "},
      {"  Tax Rate:                     ## %   ", 0, "  Tax Rate:                      0 %   "},
      {"  Tax Rate:                     ## %   ", 100, "  Tax Rate:                     %100 %   "},
      {"  Hours In Month:           ##,### Hours", 1500,
       "  Hours In Month:            1,500 Hours"},
      {"  Hours Use of Demand:      ##,### Hours Use", 2999.99,
       "  Hours Use of Demand:       3,000 Hours Use"},
      {"  Average Energy Cost:      ####.# Cents/KWH", 7.5,
       "  Average Energy Cost:         7.5 Cents/KWH"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatWithPicture(c.picture, c.value), c.text) << c.picture << " " << c.value;
  }
}

// Halves go away from zero, judged on the value's decimal text rather than on
// its binary approximation (2.675 is stored a little below 2.675).
TEST(PictureFormatTest, RoundsHalvesAwayFromZero) {
  struct Case {
    const char* picture;
    double value;
    const char* text;
  };
  // The width is judged after rounding: 9.5 becomes 10 and still fits in ##, but 999999.5 becomes
  // 1,000,000, nine characters for the seven of ###,###.
  const Case cases[] = {
      {"##", 6.5, " 7"},           {"##", 6.49, " 6"},      {"##", -6.5, "-7"},
      {"##", 9.5, "10"},           {"#.##", 2.675, "2.68"}, {"#.##", 1.005, "1.01"},
      {"##.#", 0.05, " 0.1"},      {"##.#", 0.04, " 0.0"},  {"###,###", 999999.5, "%1,000,000"},
      {"##,###", 999.5, " 1,000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatWithPicture(c.picture, c.value), c.text) << c.picture << " " << c.value;
  }
}

TEST(PictureFormatTest, LeadingZeroSignAndOverflow) {
  struct Case {
    const char* picture;
    double value;
    const char* text;
  };
  // A field that starts with its point has no place for a sign: 0.5 through .## fits as .50, but
  // -0.5 overflows, and the overflow form brings the zero back as %-0.50. A value that rounds to
  // zero keeps its minus, so -0.2 gives -0.
  const Case cases[] = {
      {".##", 0.5, ".50"},
      {".##", 0, ".00"},
      {"#.##", 0.5, "0.50"},
      {"##.##", -0.5, "-0.50"},
      // No room for both the sign and the zero: the zero goes.
      {"#.##", -0.5, "-.50"},
      {".##", -0.5, "%-0.50"},
      {".##", 1.5, "%1.50"},
      {"##", -12, "%-12"},
      {"###", -12, "-12"},
      {"##", -0.2, "-0"},
      {"##.", 5, " 5."},
      {"##", 1e17, "%100000000000000000"},
      {"x#y", 3, "x3y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatWithPicture(c.picture, c.value), c.text) << c.picture << " " << c.value;
  }
}

// A number passes over a text place and copies it as it stands. A point without any # beside it,
// as in "-.-", is not a field.
TEST(PictureFormatTest, OnlyTheFirstFieldTakesTheValue) {
  EXPECT_EQ(FormatWithPicture("## and ##", 7), " 7 and ##");
  EXPECT_EQ(FormatWithPicture("\\  \\ ##", 7), "\\  \\  7");
  EXPECT_EQ(FormatWithPicture("   -.- Cents", 7), "   -.- Cents");
  EXPECT_EQ(FormatWithPicture("no field", 7), "no field");
}

TEST(PictureFormatTest, TextPlaceIsCutOrPadded) {
  const std::string heading =
      "QUILLONBROOKE COMPANY                                          \\        \\";
  // The place starts at offset 63 and is ten characters wide, two backslashes and eight blanks,
  // which is exactly the length of the date.
  const std::string dated = FormatWithPicture(heading, std::string_view("12-31-1999"));
  EXPECT_EQ(dated.size(), 73u);
  EXPECT_EQ(dated.substr(63), "12-31-1999");
  EXPECT_EQ(dated.substr(0, 63), heading.substr(0, 63));

  struct Case {
    const char* picture;
    const char* text;
    const char* result;
  };
  // The backslashes count towards the width, so a pair with nothing between them takes two
  // characters. In the fifth case the first backslash is followed by a letter and stays as text;
  // the place starts at the second one. A single backslash is no place, and a string is never put
  // into a # field here.
  const Case cases[] = {
      {"[\\        \\]", "ab", "[ab        ]"},
      {"[\\        \\]", "abcdefghijklmn", "[abcdefghij]"},
      {"[\\\\]", "abc", "[ab]"},
      {"[\\  \\]", "", "[    ]"},
      {"a\\b\\  \\", "xy", "a\\bxy  "},
      {"## \\", "xy", "## \\"},
      {"none", "xy", "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatWithPicture(c.picture, std::string_view(c.text)), c.result) << c.picture;
  }
}

}  // namespace
}  // namespace torve
