/*
 * Converts between code-page 437 bytes, Unicode and UTF-8 by table. The same glyph tables serve
 * both directions: Cp437ToUnicode indexes them by code, while UnicodeToCp437 searches them for the
 * character and then tries the look-alikes. Whole texts pass through these a character at a time,
 * with AppendUtf8 encoding and Utf8CharacterAt decoding. Validation shares that decoder, so text
 * that IsValidUtf8 accepts has no sequence that Utf8ToCp437 would replace as malformed. The tables
 * are constant and nothing is kept between calls.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace torve {

namespace {

// Glyphs of codes 0 to 31; code 0 is shown as a blank.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

constexpr char32_t kHouse = U'\u2302';  // code 127

// Codes 128 to 255.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Lower-case letters above ASCII and the capitals the code page has for them.
struct CasePair {
  std::uint8_t lower;
  std::uint8_t upper;
};
constexpr std::array kCasePairs = {
    CasePair{0x81, 0x9A},  // ü Ü
    CasePair{0x82, 0x90},  // é É
    CasePair{0x84, 0x8E},  // ä Ä
    CasePair{0x86, 0x8F},  // å Å
    CasePair{0x87, 0x80},  // ç Ç
    CasePair{0x91, 0x92},  // æ Æ
    CasePair{0x94, 0x99},  // ö Ö
    CasePair{0xA4, 0xA5},  // ñ Ñ
    CasePair{0xE5, 0xE4},  // σ Σ
    CasePair{0xED, 0xE8},  // φ Φ
};

// Appends one to three bytes, six low bits in each byte after the first. U+00E9 becomes 0xC0 | 3
// and 0x80 | 0x29, that is C3 A9.
void AppendUtf8(std::string& text, char32_t character) {
  const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
  if (character < 0x80) {
    text += unit(character);
  } else if (character < 0x800) {
    text += unit(0xC0 | (character >> 6));
    text += unit(0x80 | (character & 0x3F));
  } else {
    // The code page has nothing beyond the Basic Multilingual Plane.
    text += unit(0xE0 | (character >> 12));
    text += unit(0x80 | ((character >> 6) & 0x3F));
    text += unit(0x80 | (character & 0x3F));
  }
}

// Characters people type that the code page shows under a look-alike.
struct Alias {
  char32_t character;
  std::uint8_t code;
};
// Searched only after both glyph tables, so an entry here cannot displace a character the code
// page really has.
constexpr std::array kAliases = {
    Alias{U'\u03B2', 225},  // beta as sharp s
    Alias{U'\u03BC', 230},  // Greek mu as micro sign
    Alias{U'\u2126', 234},  // ohm sign as omega
    Alias{U'\u2211', 228},  // n-ary sum as sigma
};

// Fallbacks, one character per code: line-drawing letters (blank for none) and ASCII.
constexpr std::string_view kLowLineDrawing = "    `  ~        +,      -.+,m -.";
constexpr std::string_view kLowAscii = " oovo++oooooodd*><|!PS_|^v><+-^v";
// Position is the code less 128, 32 codes to a row. Code 196 is position 68: 'q' here and '-' in
// the ASCII table below.
constexpr std::string_view kHighLineDrawing =
    "                            }   "
    "                aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnvvwwmmllnnjl0s  o"
    "   {             gzy    f~~     ";
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#_||-"
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";

// The lookups index these strings unchecked, and one dropped character would shift every later
// code, so the lengths are fixed at compile time.
static_assert(kLowLineDrawing.size() == 32 && kLowAscii.size() == 32);
static_assert(kHighLineDrawing.size() == 128 && kHighAscii.size() == 128);

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  if (code < 32) return kLowGlyphs[code];
  if (code < 127) return code;
  if (code == 127) return kHouse;
  return kHighGlyphs[code - 128];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
  if (character == 0) return std::nullopt;
  // Answering here keeps control characters as their own codes. Two characters can therefore share
  // a code: U+0001 and the glyph U+263A both give 1.
  if (character < 128) return static_cast<std::uint8_t>(character);
  if (character == kHouse) return 127;
  for (std::size_t i = 1; i < kLowGlyphs.size(); ++i) {
    if (kLowGlyphs[i] == character) return static_cast<std::uint8_t>(i);
  }
  for (std::size_t i = 0; i < kHighGlyphs.size(); ++i) {
    if (kHighGlyphs[i] == character) return static_cast<std::uint8_t>(128 + i);
  }
  for (const Alias& alias : kAliases) {
    if (alias.character == character) return alias.code;
  }
  return std::nullopt;
}

NarrowGlyph Cp437ToNarrow(std::uint8_t code) {
  auto glyph = [](char lineDrawing, char ascii) {
    // A blank in the line-drawing tables means no such character, which NarrowGlyph expresses as
    // 0.
    return NarrowGlyph{lineDrawing == ' ' ? '\0' : lineDrawing, ascii};
  };
  if (code < 32) return glyph(kLowLineDrawing[code], kLowAscii[code]);
  if (code < 127) return NarrowGlyph{0, static_cast<char>(code)};
  if (code == 127) return NarrowGlyph{0, '^'};
  return glyph(kHighLineDrawing[code - 128], kHighAscii[code - 128]);
}

std::uint8_t Cp437ToUpper(std::uint8_t code) {
  if (code >= 'a' && code <= 'z') return static_cast<std::uint8_t>(code - 'a' + 'A');
  // Capitals above ASCII lie at no fixed distance (0x81 to 0x9A, but 0x87 to 0x80), so each pair
  // is listed. A letter without an entry, such as 0x98, comes back unchanged.
  for (const CasePair& pair : kCasePairs) {
    if (pair.lower == code) return pair.upper;
  }
  return code;
}

std::string Cp437GlyphUtf8(std::uint8_t code) {
  std::string glyph;
  AppendUtf8(glyph, Cp437ToUnicode(code));
  return glyph;
}

std::string Cp437ToUtf8(std::string_view text) {
  // ASCII, the common case, is the same bytes in both.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<std::uint8_t>(c) < 0x80; })) {
    return std::string(text);
  }
  std::string encoded;
  // Only a lower bound: each byte from 0x80 up grows to two or three.
  encoded.reserve(text.size());
  for (const char c : text) {
    // Plain char may be signed, and a negative value would fail the range test and the table
    // lookup.
    const auto code = static_cast<std::uint8_t>(c);
    // Codes below 32 must not reach Cp437ToUnicode here: a line feed stays byte 10 instead of
    // becoming the glyph U+25D9.
    if (code < 0x80) {
      encoded += c;
    } else {
      AppendUtf8(encoded, Cp437ToUnicode(code));
    }
  }
  return encoded;
}

std::optional<Utf8Character> Utf8CharacterAt(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t length = 0;
  char32_t character = 0;
  if (lead < 0x80) return Utf8Character{lead, 1};
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    character = character << 6 | (next & 0x3F);
  }
  // Indexed by sequence length: the smallest value that needs that many bytes. E0 82 A9 decodes to
  // 0xA9, below 0x800, and is refused as overlong. The upper limit matters for lead byte F4, where
  // F4 90 80 80 would give 0x110000.
  constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kLeastOfLength[length] || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return std::nullopt;
  }
  return Utf8Character{character, length};
}

bool IsValidUtf8(std::string_view text) {
  // Most texts are ASCII: eight bytes at a time until a byte with its high bit set.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (text.size() >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    // Copying the bytes avoids a misaligned read, and the mask tests every byte alike, so byte
    // order does not matter.
    std::memcpy(&word, text.data(), sizeof word);
    // The word stays in the text, and the loop below finds the exact byte and checks the rest.
    if ((word & kHighBits) != 0) break;
    text.remove_prefix(sizeof word);
  }
  while (!text.empty()) {
    if (static_cast<unsigned char>(text.front()) < 0x80) {
      text.remove_prefix(1);
      continue;
    }
    const auto character = Utf8CharacterAt(text);
    if (!character) return false;
    text.remove_prefix(character->length);
  }
  return true;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string converted;
  // Enough for the whole result, since every step consumes at least one byte and adds exactly one.
  converted.reserve(text.size());
  while (!text.empty()) {
    const auto character = Utf8CharacterAt(text);
    if (!character) {
      converted += '?';
      text.remove_prefix(1);
      continue;
    }
    const std::optional<std::uint8_t> code = UnicodeToCp437(character->character);
    // A well-formed character without a code gives one '?' whatever its length. U+0000 is among
    // them, so a zero byte does not survive the conversion.
    converted += code ? static_cast<char>(*code) : '?';
    text.remove_prefix(character->length);
  }
  return converted;
}

}  // namespace torve
