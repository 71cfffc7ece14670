#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/key_script.h"

namespace torve {
namespace {

std::string Names(const std::vector<Key>& keys) {
  std::string names;
  for (const Key& key : keys) names += KeyScriptName(key);
  return names;
}

std::vector<Key> TakeAll(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (const std::optional<Key> key = decoder.Take()) keys.push_back(*key);
  return keys;
}

struct DecodeCase {
  const char* bytes;
  const char* keys;  // in key-script notation
};

// Bytes that arrive together, then a pause.
const DecodeCase kCases[] = {
    // F1..F10: SS3 for F1..F4 (xterm, tmux, screen), CSI n ~ for the rest.
    {"\x1bOP", "{F1}"},
    {"\x1bOQ", "{F2}"},
    {"\x1bOR", "{F3}"},
    {"\x1bOS", "{F4}"},
    {"\x1b[15~", "{F5}"},
    {"\x1b[17~", "{F6}"},
    {"\x1b[18~", "{F7}"},
    {"\x1b[19~", "{F8}"},
    {"\x1b[20~", "{F9}"},
    {"\x1b[21~", "{F10}"},
    {"\x1b[11~", "{F1}"},  // rxvt
    {"\x1b[14~", "{F4}"},
    {"\x1b[[A", "{F1}"},  // Linux console
    {"\x1b[[E", "{F5}"},
    {"\x1b[23~", "{x133}"},  // F11
    {"\x1b[24~", "{x134}"},  // F12
    // Modified F-keys: parameter 2 Shift, 3 Alt, 5 Ctrl.
    {"\x1b[1;2P", "{S-F1}"},
    {"\x1b[1;2S", "{S-F4}"},
    {"\x1b[21;2~", "{S-F10}"},
    {"\x1b[1;3P", "{A-F1}"},
    {"\x1b[21;3~", "{A-F10}"},
    {"\x1b[1;5P", "{C-F1}"},
    {"\x1b[15;5~", "{C-F5}"},
    {"\x1b[21;5~", "{C-F10}"},
    {"\x1b[1;7S", "{A-F4}"},   // Ctrl+Alt: Alt counts
    {"\x1b[1;6S", "{C-F4}"},   // Ctrl+Shift: Ctrl counts
    {"\x1b[24;5~", "{x138}"},  // Ctrl+F12
    // Ctrl+F4 (97) in every spelling a terminal sends.
    {"\x1b[1;5S", "{x97}"},   // xterm, and tmux whatever the TERM inside
    {"\x1bO5S", "{x97}"},     // older xterm and konsole
    {"\x1b[14;5~", "{x97}"},  // F1-F4 as CSI n ~ with a modifier
    {"\x1b[14^", "{x97}"},    // rxvt
    // rxvt and the Linux console: Shift+F3..F10 numbered after F12.
    {"\x1b[25~", "{S-F3}"},
    {"\x1b[34~", "{S-F10}"},
    {"\x1b[15$", "{S-F5}"},  // rxvt's Shift suffix
    {"\x1b[15@", "{C-F5}"},  // rxvt's Ctrl+Shift suffix
    // Cursor keys, normal and application mode.
    {"\x1b[A", "{Up}"},
    {"\x1b[B", "{Down}"},
    {"\x1b[C", "{Right}"},
    {"\x1b[D", "{Left}"},
    {"\x1bOA", "{Up}"},
    {"\x1bOD", "{Left}"},
    {"\x1b[H", "{Home}"},
    {"\x1b[F", "{End}"},
    {"\x1bOH", "{Home}"},
    {"\x1bOF", "{End}"},
    {"\x1b[1~", "{Home}"},  // tmux and screen
    {"\x1b[4~", "{End}"},
    {"\x1b[7~", "{Home}"},  // rxvt
    {"\x1b[8~", "{End}"},
    {"\x1b[5~", "{PgUp}"},
    {"\x1b[6~", "{PgDn}"},
    {"\x1b[2~", "{Ins}"},
    {"\x1b[3~", "{Del}"},
    // Modified cursor keys: the PC's own codes for Ctrl and Alt; Shift changes nothing.
    {"\x1b[1;2A", "{Up}"},
    {"\x1b[1;5D", "{x115}"},  // Ctrl+Left
    {"\x1b[1;5C", "{x116}"},  // Ctrl+Right
    {"\x1b[1;5H", "{x119}"},  // Ctrl+Home
    {"\x1b[3;5~", "{x147}"},  // Ctrl+Del
    {"\x1b[1;3A", "{x152}"},  // Alt+Up
    {"\x1b[6;3~", "{x161}"},  // Alt+PgDn
    {"\x1bOd", "{x115}"},     // rxvt Ctrl+Left
    {"\x1b[a", "{Up}"},       // rxvt Shift+Up
    {"\x1b[Z", "{x15}"},      // Shift+Tab
    // The numeric keypad in application mode types its characters.
    {"\x1bOp", "0"},
    {"\x1bOy", "9"},
    {"\x1bOn", "."},
    {"\x1bOk", "+"},
    {"\x1bOM", "{Enter}"},
    // Ordinary keys.
    {"a1 Z", "a1{Space}Z"},
    {"\r", "{Enter}"},
    {"\n", "{Enter}"},
    {"\t", "{Tab}"},
    {"\x7f", "{Bksp}"},
    {"\b", "{Bksp}"},
    {"\x01", "{#1}"},  // Ctrl+A, as on the PC
    // Escape: alone, before a character, before another key, twice.
    {"\x1b", "{Esc}"},
    {"\x1bx", "{Esc}x"},
    {"\x1b\r", "{Esc}{Enter}"},
    {"\x1b\x1b", "{Esc}{Esc}"},
    {"\x1b\x1bOQ\x1b", "{Esc}{F2}{Esc}"},  // typed ahead: Esc, F2, Esc
    {"\x1b[", "{Esc}["},                   // an unfinished sequence was typed
    {"\x1bO", "{Esc}O"},
    {"\x1b[A\x1b[1;5S\x1bOP", "{Up}{x97}{F1}"},
    // Sequences that name no PC key vanish without a trace.
    {"\x1b[200~a", "a"},      // start of a paste
    {"\x1b[<0;10;5Mb", "b"},  // a mouse report
    {"\x1b[Ic", "c"},         // focus in
    {"\x1b[E", ""},           // the keypad's middle key
    {"\x1b[99~", ""},
    {"\x1bOz", ""},
};

TEST(KeyDecoderTest, DecodesTerminalBytes) {
  for (const DecodeCase& c : kCases) {
    EXPECT_EQ(Names(DecodeKeys(c.bytes)), Names(ParseKeyScript(c.keys)))
        << "bytes " << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoderTest, NulByteIsNoKey) {
  EXPECT_EQ(Names(DecodeKeys(std::string_view("\0a", 2))), "a");
}

struct TextCase {
  const char* bytes;
  std::vector<Key> keys;
};

TEST(KeyDecoderTest, TypedUtf8BecomesCodePage437OrIsDropped) {
  const TextCase cases[] = {
      {"\xc3\xa9", {OrdinaryKey(130)}},      // é
      {"\xc3\xbc", {OrdinaryKey(129)}},      // ü
      {"\xc2\xa3", {OrdinaryKey(156)}},      // £
      {"\xc2\xa2", {OrdinaryKey(155)}},      // ¢
      {"\xc2\xbd", {OrdinaryKey(171)}},      // ½
      {"\xe2\x96\x88", {OrdinaryKey(219)}},  // █
      {"\xe2\x98\xba", {OrdinaryKey(1)}},    // ☺
      {"\xce\xb2", {OrdinaryKey(225)}},      // Greek beta as ß
      {"\xe2\x82\xac"
       "a",
       {OrdinaryKey('a')}},  // € is not in the code page
      {"\xe6\x97\xa5"
       "b",
       {OrdinaryKey('b')}},  // nor is 日
      {"\xf0\x9f\x98\x80"
       "c",
       {OrdinaryKey('c')}},  // nor an emoji
      {"\xff"
       "d",
       {OrdinaryKey('d')}},  // not UTF-8 at all
      {"\xa9"
       "e",
       {OrdinaryKey('e')}},  // a stray continuation byte
      {"\xc3"
       "f",
       {OrdinaryKey('f')}},  // a lead byte cut short
      {"\xc1\x81"
       "g",
       {OrdinaryKey('g')}},  // an over-long A
      {"\xe0\x81\x81"
       "h",
       {OrdinaryKey('h')}},               // an over-long A in three bytes
      {"\xc3\x1b[A", {ExtendedKey(72)}},  // a key cuts a character short
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(Names(DecodeKeys(c.bytes)), Names(c.keys))
        << "bytes " << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoderTest, SingleByteCharacterSetFromTable) {
  std::array<char32_t, 128> latin1{};
  for (int byte = 0xA0; byte < 0x100; ++byte) latin1[byte - 0x80] = static_cast<char32_t>(byte);
  KeyDecoder decoder(latin1);
  decoder.Feed("\xe9\x80\xa2x\x1b[B");  // é, a byte with no character, ¢
  decoder.Timeout();
  EXPECT_EQ(Names(TakeAll(decoder)), "{#130}{#155}x{Down}");
}

// The escape timeout is an event of its own: what arrives before it belongs
// to the sequence, what arrives after it does not.
TEST(KeyDecoderTest, EscapeTimeoutIsAnInput) {
  KeyDecoder decoder;
  decoder.Feed(0x1b);
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_FALSE(decoder.Take());
  decoder.Feed('[');
  decoder.Feed('1');
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_FALSE(decoder.Take());
  decoder.Feed(";5S");
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.Take(), ExtendedKey(97));

  decoder.Feed(0x1b);
  decoder.Timeout();
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.Take(), OrdinaryKey(27));
  decoder.Feed("OP");  // after the pause: typed letters, not F1
  EXPECT_EQ(Names(TakeAll(decoder)), "OP");

  decoder.Feed(0x1b);
  decoder.Feed('[');
  decoder.Timeout();
  EXPECT_EQ(Names(TakeAll(decoder)), "{Esc}[");
}

// Sequences of a terminal's own description that the decoder does not know
// (here an imagined "ESC ! n" for F(n)), read from the bytes as they come.
TEST(KeyDecoderTest, SequencesOfTheTerminalDescription) {
  KeyDecoder decoder;
  decoder.DefineSequence("\x1b!5", curses_key::kF0 + 5);
  decoder.DefineSequence("\x1b!12", curses_key::kF0 + 12);
  decoder.DefineSequence("\x1b[1;5S", curses_key::kF0 + 1);  // named by the decoder already
  decoder.Feed("\x1b!");
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("5\x1b!1");
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("2\x1b!x\x1b[1;5S");
  EXPECT_EQ(Names(TakeAll(decoder)), "{F5}{x134}{Esc}!x{C-F4}");
}

TEST(KeyDecoderTest, TimeoutDropsAnUnfinishedCharacter) {
  KeyDecoder decoder;
  decoder.Feed("\xc3");
  EXPECT_TRUE(decoder.Waiting());
  decoder.Timeout();
  EXPECT_FALSE(decoder.Waiting());
  decoder.Feed("\xa9z");
  EXPECT_EQ(Names(TakeAll(decoder)), "z");
}

struct CursesCase {
  int code;
  Key key;
};

// Codes of sequences that curses read from the terminal description, numbered
// as the xterm description does: F13..F24 Shift, F25..F36 Ctrl, F49..F60 Alt.
TEST(KeyDecoderTest, CursesKeyCodesAfterwards) {
  namespace ck = curses_key;
  const CursesCase cases[] = {
      {ck::kF0 + 1, ExtendedKey(59)},
      {ck::kF0 + 10, ExtendedKey(68)},
      {ck::kF0 + 11, ExtendedKey(133)},
      {ck::kF0 + 12, ExtendedKey(134)},
      {ck::kF0 + 13, ExtendedKey(84)},
      {ck::kF0 + 22, ExtendedKey(93)},
      {ck::kF0 + 25, ExtendedKey(94)},
      {ck::kF0 + 28, ExtendedKey(97)},
      {ck::kF0 + 34, ExtendedKey(103)},
      {ck::kF0 + 40, ExtendedKey(97)},
      {ck::kF0 + 49, ExtendedKey(104)},
      {ck::kF0 + 58, ExtendedKey(113)},
      {ck::kUp, ExtendedKey(72)},
      {ck::kDown, ExtendedKey(80)},
      {ck::kLeft, ExtendedKey(75)},
      {ck::kRight, ExtendedKey(77)},
      {ck::kHome, ExtendedKey(71)},
      {ck::kEnd, ExtendedKey(79)},
      {ck::kPageUp, ExtendedKey(73)},
      {ck::kPageDown, ExtendedKey(81)},
      {ck::kInsert, ExtendedKey(82)},
      {ck::kDelete, ExtendedKey(83)},
      {ck::kShiftLeft, ExtendedKey(75)},
      {ck::kShiftPageUp, ExtendedKey(73)},
      {ck::kShiftPageDown, ExtendedKey(81)},
      {ck::kKeypadUpperLeft, ExtendedKey(71)},
      {ck::kKeypadLowerRight, ExtendedKey(81)},
      {ck::kBackTab, ExtendedKey(15)},
      {ck::kEnter, OrdinaryKey(13)},
      {ck::kBackspace, OrdinaryKey(8)},
  };
  for (const CursesCase& c : cases) {
    KeyDecoder decoder;
    decoder.Feed(c.code);
    EXPECT_EQ(Names(TakeAll(decoder)), Names({c.key})) << "curses code 0" << std::oct << c.code;
  }
}

TEST(KeyDecoderTest, CursesCodesOfNoPcKeyAreDropped) {
  KeyDecoder decoder;
  decoder.Feed(0631);  // mouse
  decoder.Feed(0632);  // resize
  decoder.Feed(curses_key::kF0 + 64);
  EXPECT_FALSE(decoder.Take());
}

TEST(KeyDecoderTest, CursesCodeEndsAPendingEscape) {
  KeyDecoder decoder;
  decoder.Feed(0x1b);
  decoder.Feed(curses_key::kF0 + 2);
  EXPECT_EQ(Names(TakeAll(decoder)), "{Esc}{F2}");
}

// The terminal leaves to the decoder exactly the sequences it turns into a key.
TEST(KeyDecoderTest, TellsWhichSequencesItDecodes) {
  EXPECT_TRUE(IsDecodedSequence("\x1b[1;5S"));
  EXPECT_TRUE(IsDecodedSequence("\x1bOP"));
  EXPECT_TRUE(IsDecodedSequence("\x1b[3~"));
  EXPECT_TRUE(IsDecodedSequence("\x1bOM"));
  EXPECT_FALSE(IsDecodedSequence("\x1b"));
  EXPECT_FALSE(IsDecodedSequence("\x1bx"));
  EXPECT_FALSE(IsDecodedSequence("\x1b[1;5"));
  EXPECT_FALSE(IsDecodedSequence("\x1b[M"));  // mouse, left to curses
  EXPECT_FALSE(IsDecodedSequence("\x1b[200~"));
  EXPECT_FALSE(IsDecodedSequence("\x7f"));
  EXPECT_FALSE(IsDecodedSequence("\x1b[A\x1b[B"));
}

}  // namespace
}  // namespace torve
