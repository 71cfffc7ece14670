/*
 * Checks the text notation for key presses in both directions. ParseKeyScript must turn plain
 * characters and braced names into a list of keys, and must throw std::invalid_argument for a
 * script it cannot read. KeyScriptName must give text that parses back to the same single key, so
 * the last test runs the two functions against each other.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace torve {
namespace {

TEST(KeyScriptTest, Notation) {
  struct Case {
    const char* script;
    std::vector<Key> keys;
  };
  // The function keys sit in runs of ten codes: F1 starts at 59, S-F1 at 84, C-F1 at 94 and A-F1
  // at 104, so {C-F4} is 94 + 3 = 97. A closing brace with no opening one stands for itself.
  const Case cases[] = {
      {"ab1", {OrdinaryKey('a'), OrdinaryKey('b'), OrdinaryKey('1')}},
      {"", {}},
      {"{Enter}{Tab}{Esc}{Bksp}{Space}",
       {OrdinaryKey(13), OrdinaryKey(9), OrdinaryKey(27), OrdinaryKey(8), OrdinaryKey(32)}},
      {"{F1}{F2}{F10}", {ExtendedKey(59), ExtendedKey(60), ExtendedKey(68)}},
      {"{S-F1}{S-F10}", {ExtendedKey(84), ExtendedKey(93)}},
      {"{C-F1}{C-F4}{C-F7}{C-F10}",
       {ExtendedKey(94), ExtendedKey(97), ExtendedKey(100), ExtendedKey(103)}},
      {"{A-F1}{A-F10}", {ExtendedKey(104), ExtendedKey(113)}},
      {"{Home}{Up}{PgUp}{Left}{Right}{End}{Down}{PgDn}{Ins}{Del}",
       {ExtendedKey(71), ExtendedKey(72), ExtendedKey(73), ExtendedKey(75), ExtendedKey(77),
        ExtendedKey(79), ExtendedKey(80), ExtendedKey(81), ExtendedKey(82), ExtendedKey(83)}},
      {"{#123}{#0}{#255}", {OrdinaryKey(123), OrdinaryKey(0), OrdinaryKey(255)}},
      {"{x97}{X15}", {ExtendedKey(97), ExtendedKey(15)}},
      {"{enter}{c-f4}{PGDN}", {OrdinaryKey(13), ExtendedKey(97), ExtendedKey(81)}},
      {"100{Enter}50000{Enter}{F2}",
       {OrdinaryKey('1'), OrdinaryKey('0'), OrdinaryKey('0'), OrdinaryKey(13), OrdinaryKey('5'),
        OrdinaryKey('0'), OrdinaryKey('0'), OrdinaryKey('0'), OrdinaryKey('0'), OrdinaryKey(13),
        ExtendedKey(60)}},
      {"}", {OrdinaryKey('}')}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKeyScript(c.script), c.keys) << c.script;
}

TEST(KeyScriptTest, MalformedScriptsThrow) {
  // Function keys run from 1 to 10 and codes must fit a byte, so F0, F11 and #256 fail. Blanks
  // inside the braces are not trimmed.
  for (const char* script :
       {"{", "{Enter", "a{F2", "{}", "{Foo}", "{F0}", "{F11}", "{C-F11}", "{Q-F1}", "{#}", "{#256}",
        "{#-1}", "{#12a}", "{x}", "{x300}", "{ Enter}"}) {
    EXPECT_THROW(ParseKeyScript(script), std::invalid_argument) << script;
  }
}

// Every key, ordinary or extended, has a name that reads back as that key.
TEST(KeyScriptTest, NamesReadBack) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int code = 0; code < 256; ++code) {
    for (const Key key : {OrdinaryKey(static_cast<std::uint8_t>(code)),
                          ExtendedKey(static_cast<std::uint8_t>(code))}) {
      const std::string name = KeyScriptName(key);
      EXPECT_EQ(ParseKeyScript(name), std::vector<Key>{key}) << name;
    }
  }
  EXPECT_EQ(KeyScriptName(ExtendedKey(97)), "{C-F4}");
  // A bare opening brace would start a name, so this key is named by its code, 123.
  EXPECT_EQ(KeyScriptName(OrdinaryKey('{')), "{#123}");
  EXPECT_EQ(KeyScriptName(OrdinaryKey(' ')), "{Space}");
}

}  // namespace
}  // namespace torve
