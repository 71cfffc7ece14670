#pragma once

#include <cstdint>
#include <optional>

namespace torve {

// The Unicode code point a PC screen shows for a code-page 437 byte. Code 0
// shows as a blank, codes 1 to 31 and 127 as the PC's glyphs (☺, ►, ⌂, ...).
char32_t Cp437ToUnicode(std::uint8_t code);

// The code-page 437 byte of a typed character, if the code page has it.
// Control characters (below 32) map to themselves; U+0000 has no code.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// How a byte is shown where the terminal cannot encode its Unicode glyph: a
// VT100 line-drawing character (its letter in the terminfo acsc string, such
// as 'q' for a horizontal line), or 0 when there is none; and a plain ASCII
// character for terminals without line drawing.
struct NarrowGlyph {
  char lineDrawing = 0;
  char ascii = ' ';
};
NarrowGlyph Cp437ToNarrow(std::uint8_t code);

}  // namespace torve
