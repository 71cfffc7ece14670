#pragma once

#include <cstdint>

namespace torve {

// A key as the PC keyboard reports it: an ordinary character (CP437 code), or
// an extended key given by its scan code.
struct Key {
  bool extended = false;
  std::uint8_t code = 0;
  bool operator==(const Key&) const = default;
};

inline constexpr Key OrdinaryKey(std::uint8_t code) {
  return Key{false, code};
}
inline constexpr Key ExtendedKey(std::uint8_t scanCode) {
  return Key{true, scanCode};
}

// The source of keys. A terminal shows the screen before it waits.
// (NextKeyKeyboard wraps one: a function added here is forwarded there too.)
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Polls until a key arrives, without echo.
  virtual Key WaitKey() = 0;
  // Shows the screen now, before a long operation that waits for no key.
  virtual void ShowScreen() {}
  // Whether the terminal can show colours at all; without them attributes
  // come out as bold, inverse and plain only.
  virtual bool ShowsColours() const { return true; }
  // Whether the user asked for no colour (NO_COLOR set and not empty): the
  // screens then take their monochrome palette.
  virtual bool ColourRefused() const { return false; }
};

}  // namespace torve
