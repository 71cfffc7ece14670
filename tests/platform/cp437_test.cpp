/*
 * Checks the conversions between code page 437, the program's character set, and Unicode, UTF-8
 * and plain terminals. Glyphs must convert to Unicode and back without loss, except that code 0
 * shows as a blank and comes back as 32. Characters without a code give no value when typed and a
 * question mark in converted text. Narrow terminals get a line-drawing letter where there is one,
 * and a printable ASCII character in any case.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>

namespace torve {
namespace {

TEST(Cp437Test, GlyphsTheScreensUse) {
  struct Glyph {
    std::uint8_t code;
    char32_t unicode;
  };
  const Glyph glyphs[] = {
      {0, U' '},        {1, U'\u263A'},   {16, U'\u25BA'},  {17, U'\u25C4'},  {30, U'\u25B2'},
      {65, U'A'},       {127, U'\u2302'}, {130, U'\u00E9'}, {155, U'\u00A2'}, {156, U'\u00A3'},
      {176, U'\u2591'}, {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'},
      {196, U'\u2500'}, {200, U'\u255A'}, {201, U'\u2554'}, {202, U'\u2569'}, {205, U'\u2550'},
      {219, U'\u2588'}, {223, U'\u2580'}, {225, U'\u00DF'}, {227, U'\u03C0'}, {248, U'\u00B0'},
      {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Glyph& glyph : glyphs) {
    EXPECT_EQ(Cp437ToUnicode(glyph.code), glyph.unicode) << "code " << int{glyph.code};
  }
}

// Every code has a glyph of its own, and a typed glyph comes back as its code.
TEST(Cp437Test, RoundTripsEveryCode) {
  std::set<char32_t> seen;
  // Starts at 1 because code 0 shares the blank with code 32 and would fail the test for distinct
  // glyphs.
  for (int code = 1; code < 256; ++code) {
    const char32_t unicode = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    // insert reports false in second when the glyph was already in the set, that is, when an
    // earlier code has it.
    EXPECT_TRUE(seen.insert(unicode).second) << "code " << code << " shares its glyph";
    EXPECT_EQ(UnicodeToCp437(unicode), code) << "code " << code;
  }
  // Code 0 shows as a blank, which reads back as the blank.
  EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(0)), 32);
}

TEST(Cp437Test, GlyphsInUtf8) {
  EXPECT_EQ(Cp437GlyphUtf8(0), " ");
  EXPECT_EQ(Cp437GlyphUtf8(1), "\u263A");
  EXPECT_EQ(Cp437GlyphUtf8(65), "A");
  EXPECT_EQ(Cp437GlyphUtf8(130), "\u00E9");
  EXPECT_EQ(Cp437GlyphUtf8(205), "\u2550");
}

TEST(Cp437Test, TypedCharactersOutsideTheCodePage) {
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // €
  EXPECT_EQ(UnicodeToCp437(U'\u65E5'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\u0000'), std::nullopt);
  // Besides the glyphs themselves, a tab keeps its control code, and two Greek letters are
  // accepted for the signs that look like them.
  EXPECT_EQ(UnicodeToCp437(U'\t'), 9);
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 225);  // beta, on the PC the sharp s
  EXPECT_EQ(UnicodeToCp437(U'\u03BC'), 230);  // Greek mu, the micro sign
}

TEST(Cp437Test, Utf8TextInTheCodePage) {
  struct Case {
    std::string_view utf8;
    std::string_view cp437;
  };
  // Invalid UTF-8 costs one question mark per byte: the overlong pair gives two and the surrogate
  // three, while a valid character outside the page gives one in all. Literals are split after
  // "\x90" and "\xFF" because a following c or b would be read as another hex digit.
  const Case kCases[] = {
      {"Sample Customer", "Sample Customer"},
      {"M\u00FCller & S\u00F6hne", "M\x81ller & S\x94hne"},
      {"\u00C9cole \u00A3 5\u00B0",
       "\x90"
       "cole \x9C 5\xF8"},
      {"5 \u20AC, \u65E5", "5 ?, ?"},  // outside the code page
      {"a\xFF" "b", "a?b"},               // no UTF-8
      {"\xC3", "?"},                   // cut short
      {"\xC0\xAF", "??"},              // overlong "/"
      {"\xED\xA0\x80", "???"},         // a surrogate
      {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
  // Takes in the control codes below 32 too, so each of them must also survive the way through its
  // glyph. Code 0 is left out because it comes back as 32.
  std::string every;
  for (int code = 1; code < 256; ++code) every += static_cast<char>(code);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(every)), every);
}

// In a locale without these glyphs the screen must still show lines, never blanks.
TEST(Cp437Test, UpperCaseWithinTheCodePage) {
  // Accented letters change where the page has the capital: 0x82, é, becomes 0x90, É. 0x85, à,
  // stays as it is because the page has no À; capitals, digits and line pieces stay as well.
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {0x82, 0x90}, {0x81, 0x9A},
      {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
      {0xE5, 0xE4}, {0xED, 0xE8}, {0x85, 0x85}, {0x90, 0x90}, {0xC4, 0xC4}, {0xE1, 0xE1},
  };
  for (const auto& [code, upper] : cases) EXPECT_EQ(Cp437ToUpper(code), upper) << int{code};
}

TEST(Cp437Test, TextInUtf8) {
  EXPECT_EQ(Cp437ToUtf8("CAF\x90.PRN"), "CAF\u00C9.PRN");
  EXPECT_EQ(Cp437ToUtf8("\x9B \xC4 \xE4"), "\u00A2 \u2500 \u03A3");
  EXPECT_EQ(Cp437ToUtf8("plain ASCII"), "plain ASCII");
}

TEST(Cp437Test, NarrowFallbacks) {
  // The letters by which terminals name the glyphs of their alternate character set, as in
  // terminfo.
  const std::string_view lineDrawingLetters = "`afghijklmnopqrstuvwxyz{|}~+,-.0";
  for (int code = 0; code < 256; ++code) {
    const NarrowGlyph glyph = Cp437ToNarrow(static_cast<std::uint8_t>(code));
    EXPECT_GE(glyph.ascii, 32) << "code " << code;
    EXPECT_LE(glyph.ascii, 126) << "code " << code;
    // 0 means that the code has no line-drawing glyph, and the ASCII character has to serve.
    if (glyph.lineDrawing != 0) {
      EXPECT_NE(lineDrawingLetters.find(glyph.lineDrawing), std::string_view::npos)
          << "code " << code;
    }
    if (code >= 32 && code < 127) {
      EXPECT_EQ(glyph.ascii, code);
    }
    // Codes 176 to 223 are the shades, lines and blocks. A blank here would make frames vanish.
    if (code >= 176 && code <= 223) {
      EXPECT_NE(glyph.ascii, ' ') << "box or block code " << code << " falls back to a blank";
    }
  }
  struct Line {
    std::uint8_t code;
    char lineDrawing;
    char ascii;
  };
  // Double lines share the letters of the single ones: 196 and 205 are both q. In ASCII the two
  // stay apart, as "-" and "=".
  const Line lines[] = {
      {196, 'q', '-'}, {205, 'q', '='}, {179, 'x', '|'}, {186, 'x', '|'}, {201, 'l', '+'},
      {187, 'k', '+'}, {200, 'm', '+'}, {188, 'j', '+'}, {202, 'v', '+'}, {197, 'n', '+'},
      {223, 'o', '-'}, {219, '0', '#'}, {16, '+', '>'},  {17, ',', '<'},  {155, 0, 'c'},
  };
  for (const Line& line : lines) {
    const NarrowGlyph glyph = Cp437ToNarrow(line.code);
    EXPECT_EQ(glyph.lineDrawing, line.lineDrawing) << "code " << int{line.code};
    EXPECT_EQ(glyph.ascii, line.ascii) << "code " << int{line.code};
  }
}

}  // namespace
}  // namespace torve
