/*
 * Checks the text VisiblyEscaped produces and whether NeedsVisibleEscape agrees with it, in both
 * modes for bytes that are not valid UTF-8. A table of chosen texts gives the exact results, and a
 * sweep over all single byte values looks for control characters that slip through.
 */
#include "platform/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace torve {
namespace {

using namespace std::string_literals;

// Hostile texts as a terminal is shown them, and as a file that keeps the
// bytes it was given is (only a byte outside UTF-8 differs).
TEST(VisiblyEscaped, ShowsEveryControlCharacterAndNothingElse) {
  struct Case {
    const char* what;
    // A std::string, not a pointer, so that the NUL case keeps its full three bytes through the s
    // suffix.
    std::string text;
    std::string shown;
    std::string kept;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\x9b2J" in
  // one piece would read 9b2 as a single value.
  const Case cases[] = {
      {"plain", "Smith, J", "Smith, J", "Smith, J"},
      {"accents and symbols", "Café Ünal ½ € ☺", "Café Ünal ½ € ☺", "Café Ünal ½ € ☺"},
      {"a backslash stands as it is", "A\\B", "A\\B", "A\\B"},
      {"clear screen", "\x1b[2J", "\\e[2J", "\\e[2J"},
      {"title set, ended by BEL", "\x1b]0;owned\x07", "\\e]0;owned\\x07", "\\e]0;owned\\x07"},
      {"tab, CR, LF", "a\tb\rc\nd", "a\\tb\\rc\\nd", "a\\tb\\rc\\nd"},
      {"backspace over text", "Alpha\b\b\b\b\bBeta", "Alpha\\x08\\x08\\x08\\x08\\x08Beta",
       "Alpha\\x08\\x08\\x08\\x08\\x08Beta"},
      {"NUL inside", "A\0B"s, "A\\x00B", "A\\x00B"},
      {"DEL", "x\x7f", "x\\x7f", "x\\x7f"},
      {"C1 CSI in UTF-8 (U+009B)",
       "\xc2\x9b"
       "2J",
       "\\u009b2J", "\\u009b2J"},
      {"the first and last C1", "\xc2\x80\xc2\x9f", "\\u0080\\u009f", "\\u0080\\u009f"},
      {"no-break space is no control",
       "a\xc2\xa0"
       "b",
       "a\xc2\xa0"
       "b",
       "a\xc2\xa0"
       "b"},
      {"Latin-1 byte", "Caf\xe9", "Caf\\xe9", "Caf\xe9"},
      {"a lone C1 byte",
       "\x9b"
       "2J",
       "\\x9b2J",
       "\x9b"
       "2J"},
      {"a C2 lead cut short", "\xc2", "\\xc2", "\xc2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VisiblyEscaped(c.text), c.shown);
    EXPECT_EQ(VisiblyEscaped(c.text, StrayBytes::kKept), c.kept);
    // The predicate must be true exactly when escaping would change the text. "Caf\xe9" needs it
    // by default but not with kKept.
    EXPECT_EQ(NeedsVisibleEscape(c.text), c.shown != c.text);
    EXPECT_EQ(NeedsVisibleEscape(c.text, StrayBytes::kKept), c.kept != c.text);
  }
}

// Every byte alone: what comes out is printable ASCII or the byte itself,
// never a control character.
TEST(VisiblyEscaped, NoByteComesOutAsAControlCharacter) {
  // An int counter, since an unsigned char could never reach 256 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    for (const StrayBytes stray : {StrayBytes::kEscaped, StrayBytes::kKept}) {
      const std::string shown = VisiblyEscaped(text, stray);
      for (const char c : shown) {
        // Where char is signed, byte 0x9b would be negative and wrongly count as below 0x20.
        const auto code = static_cast<unsigned char>(c);
        EXPECT_FALSE(code < 0x20 || code == 0x7f) << byte;
        if (stray == StrayBytes::kEscaped) {
          EXPECT_LT(code, 0x80) << byte;
        }
      }
    }
  }
}

}  // namespace
}  // namespace torve
