/*
 * Pins down text helpers that treat bytes by fixed ASCII rules: case folding leaves bytes above
 * 127 alone, and blanks are spaces and tabs but not line ends.
 */
#include "platform/ascii_text.h"

#include <gtest/gtest.h>

namespace torve {
namespace {

TEST(AsciiText, CaseFoldsOnlyAsciiLetters) {
  EXPECT_EQ(UpperCased("temp.prn ~{}@[`"), "TEMP.PRN ~{}@[`");
  EXPECT_EQ(LowerCased("LPT1 Not Ready \x80\xC9"), "lpt1 not ready \x80\xC9");
  // A byte above 127 is no letter in any locale the program runs under.
  EXPECT_EQ(UpperCased("\xE9t\xE9"), "\xE9T\xE9");
}

TEST(AsciiText, EqualIgnoringCase) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  // "@" and "`" differ by 0x20, just as "A" and "a" do, so a comparison that merely ignored that
  // bit would wrongly call them equal.
  const Case cases[] = {
      {"FILZR.DAT", "filzr.dat", true}, {"Enter", "ENTER", true},  {"", "", true},
      {"FILZR.DAT", "FILZR.DA", false}, {"a\xE9", "A\xC9", false}, {"@", "`", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EqualIgnoringCase(c.a, c.b), c.equal) << c.a << "|" << c.b;
}

TEST(AsciiText, BlanksAreSpacesAndTabs) {
  EXPECT_EQ(WithoutTrailingBlanks(" Small \t "), " Small");
  EXPECT_EQ(WithoutOuterBlanks(" \tPRN \t"), "PRN");
  EXPECT_EQ(WithoutOuterBlanks("   "), "");
  EXPECT_EQ(WithoutTrailingBlanks("a\r\n"), "a\r\n");
  EXPECT_TRUE(IsLineEnd('\r') && IsLineEnd('\n') && !IsLineEnd(' '));
  EXPECT_TRUE(IsBlank(' ') && IsBlank('\t') && !IsBlank('\n'));
}

}  // namespace
}  // namespace torve
