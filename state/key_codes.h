#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace torve {

// The key code that editors, menus and the main loop exchange: the character
// code of an ordinary key, the scan code of an extended key, and two codes of
// the field editor's own.
using KeyCode = std::int16_t;

inline constexpr KeyCode KEY_ACCEPTED = 0;
inline constexpr KeyCode KEY_BACKSPACE = 8;
inline constexpr KeyCode KEY_TAB = 9;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_ESCAPE = 27;
inline constexpr KeyCode KEY_F1 = 59;
inline constexpr KeyCode KEY_F2 = 60;
inline constexpr KeyCode KEY_F3 = 61;
inline constexpr KeyCode KEY_F4 = 62;
inline constexpr KeyCode KEY_F5 = 63;
inline constexpr KeyCode KEY_F6 = 64;
inline constexpr KeyCode KEY_F7 = 65;
inline constexpr KeyCode KEY_F8 = 66;
inline constexpr KeyCode KEY_F9 = 67;
inline constexpr KeyCode KEY_F10 = 68;
inline constexpr KeyCode KEY_HOME = 71;
inline constexpr KeyCode KEY_UP = 72;
inline constexpr KeyCode KEY_PAGE_UP = 73;
inline constexpr KeyCode KEY_LEFT = 75;
inline constexpr KeyCode KEY_RIGHT = 77;
inline constexpr KeyCode KEY_END = 79;
inline constexpr KeyCode KEY_DOWN = 80;
inline constexpr KeyCode KEY_PAGE_DOWN = 81;
inline constexpr KeyCode KEY_INSERT = 82;
inline constexpr KeyCode KEY_DELETE = 83;
inline constexpr KeyCode KEY_CTRL_F4 = 97;
inline constexpr KeyCode KEY_FIELD_CANCEL = 100;

inline KeyCode KeyCodeOf(Key key) {
  return static_cast<KeyCode>(key.code);
}

}  // namespace torve
