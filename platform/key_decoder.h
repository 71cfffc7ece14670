#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"

namespace torve {

// The curses key codes the decoder takes, by value, so that nothing above the
// terminal needs the curses header (whose macros clash with our key names).
namespace curses_key {
inline constexpr int kDown = 0402;
inline constexpr int kUp = 0403;
inline constexpr int kLeft = 0404;
inline constexpr int kRight = 0405;
inline constexpr int kHome = 0406;
inline constexpr int kBackspace = 0407;
inline constexpr int kF0 = 0410;  // F(n) is kF0 + n
inline constexpr int kDelete = 0512;
inline constexpr int kInsert = 0513;
inline constexpr int kPageDown = 0522;
inline constexpr int kPageUp = 0523;
inline constexpr int kEnter = 0527;
inline constexpr int kKeypadUpperLeft = 0534;
inline constexpr int kKeypadUpperRight = 0535;
inline constexpr int kKeypadLowerLeft = 0537;
inline constexpr int kKeypadLowerRight = 0540;
inline constexpr int kBackTab = 0541;
inline constexpr int kEnd = 0550;
inline constexpr int kShiftDelete = 0577;
inline constexpr int kShiftEnd = 0602;
inline constexpr int kShiftHome = 0607;
inline constexpr int kShiftInsert = 0610;
inline constexpr int kShiftLeft = 0611;
inline constexpr int kShiftPageDown = 0614;
inline constexpr int kShiftPageUp = 0616;
inline constexpr int kShiftRight = 0622;
}  // namespace curses_key

// Turns what a terminal sends into PC keys. Input comes one unit at a time:
// a byte (0..255) or a curses key code (256 and up) for a sequence that curses
// decoded from the terminal description. Escape sequences of the xterm family
// (CSI n;m ~, CSI 1;m P..S, SS3 P..S, CSI A..D/H/F, with m - 1 the modifier
// bits 1 Shift, 2 Alt, 4 Ctrl), the rxvt and Linux console spellings and the
// application keypad are decoded here; curses codes come after, mapped the way
// the xterm description numbers them (F13..F24 Shift, F25..F36 Ctrl, F49..F60
// Alt). Text is UTF-8, or a single-byte character set given by a table; typed
// characters that code page 437 holds become their code, the others are dropped,
// as are sequences that name no PC key.
//
// Time is not measured here: the caller reads with the escape timeout while
// Waiting() and reports a timeout that passed with no input by calling Timeout().
class KeyDecoder {
 public:
  // Text in UTF-8.
  KeyDecoder();
  // Text in a single-byte character set: the code points of bytes 128 to 255
  // (0 where the byte stands for no character).
  explicit KeyDecoder(const std::array<char32_t, 128>& upperHalf);

  // A sequence of the terminal's own description that names the key of a
  // curses code; it counts where the sequences above name no key.
  void DefineSequence(std::string bytes, int cursesCode);

  void Feed(int input);
  void Feed(std::string_view bytes);
  void Timeout();

  // An escape sequence or a multi-byte character is incomplete.
  bool Waiting() const { return !sequence_.empty() || utf8Remaining_ > 0; }
  std::optional<Key> Take();

 private:
  void FeedByte(unsigned char byte);
  void FeedText(unsigned char byte);
  void FeedCursesKey(int code);
  void FeedCharacter(char32_t character);
  void AbandonSequence();
  void Emit(Key key) { keys_.push_back(key); }

  bool utf8_ = true;
  std::array<char32_t, 128> upperHalf_{};
  std::string sequence_;  // an escape sequence so far, from its ESC
  char32_t utf8Character_ = 0;
  int utf8Remaining_ = 0;
  std::deque<Key> keys_;
  std::vector<std::pair<std::string, int>> defined_;
};

// The keys of bytes that arrive together and are followed by a pause.
std::vector<Key> DecodeKeys(std::string_view bytes);

// True when bytes are one escape sequence that the decoder turns into a key
// by itself (so a terminal can leave that sequence to it).
bool IsDecodedSequence(std::string_view bytes);

}  // namespace torve
