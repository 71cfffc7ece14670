#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torve {

// The Unicode code point a PC screen shows for a code-page 437 byte. Code 0
// shows as a blank, codes 1 to 31 and 127 as the PC's glyphs (☺, ►, ⌂, ...).
char32_t Cp437ToUnicode(std::uint8_t code);

// The code-page 437 byte of a typed character, if the code page has it.
// Control characters (below 32) map to themselves; U+0000 has no code.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// The glyph of Cp437ToUnicode in UTF-8 (codes below 32 as their glyphs too).
std::string Cp437GlyphUtf8(std::uint8_t code);

// The upper-case letter of a code-page 437 byte: A to Z for a to z, and the
// accented and Greek letters whose capitals the code page has (é to É, ü to Ü,
// σ to Σ, ...); any other byte stays as it is.
std::uint8_t Cp437ToUpper(std::uint8_t code);

// Code-page 437 text in UTF-8: ASCII as it is, every other byte as the
// character the PC shows for it.
std::string Cp437ToUtf8(std::string_view text);

// Whether the text is well-formed UTF-8 (no stray, overlong or surrogate bytes).
bool IsValidUtf8(std::string_view text);

// The character of the UTF-8 sequence at the start of a text that is not
// empty, and its length in bytes; nothing where the first byte starts no
// character (stray, overlong, beyond U+10FFFF or a surrogate).
struct Utf8Character {
  char32_t character;
  std::size_t length;
};
std::optional<Utf8Character> Utf8CharacterAt(std::string_view text);

// UTF-8 text in code page 437: every character as its byte, and '?' for one
// the code page lacks and for each byte that is no part of a UTF-8 character.
std::string Utf8ToCp437(std::string_view text);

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
