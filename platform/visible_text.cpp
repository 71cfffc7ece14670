/*
 * Turns control characters into visible escapes by walking a text one UTF-8 character at a time.
 * NeedsVisibleEscape runs the same tests as VisiblyEscaped but stops at the first character that
 * would change, so it builds no string. A new escape rule has to go into both functions, or their
 * answers drift apart.
 */
#include "platform/visible_text.h"

#include <cstdint>
#include <optional>

#include "platform/cp437.h"

namespace torve {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9f;
constexpr char kDelete = 0x7f;

bool IsC0OrDelete(char c) {
  return static_cast<std::uint8_t>(c) < 0x20 || c == kDelete;
}

// The value gives two lower-case digits, high nibble first: 7 after the prefix \x becomes \x07.
void AppendHex(std::string& out, std::string_view prefix, std::uint8_t value) {
  out += prefix;
  out += kHexDigits[value >> 4];
  out += kHexDigits[value & 15];
}

void AppendControl(std::string& out, char c) {
  switch (c) {
    case '\x1b':
      out += "\\e";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      AppendHex(out, "\\x", static_cast<std::uint8_t>(c));
  }
}

}  // namespace

bool NeedsVisibleEscape(std::string_view text, StrayBytes stray) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsC0OrDelete(c)) return true;
    if (static_cast<std::uint8_t>(c) < 0x80) continue;
    const std::optional<Utf8Character> character = Utf8CharacterAt(text.substr(i));
    if (!character) {
      if (stray == StrayBytes::kEscaped) return true;
      continue;
    }
    if (character->character >= kFirstC1 && character->character <= kLastC1) return true;
    // The loop's own ++i adds the last byte: a three-byte character moves i by 2 here and by 1
    // there.
    i += character->length - 1;
  }
  return false;
}

std::string VisiblyEscaped(std::string_view text, StrayBytes stray) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const char c = text.front();
    if (IsC0OrDelete(c)) {
      AppendControl(shown, c);
      text.remove_prefix(1);
      continue;
    }
    const std::optional<Utf8Character> character = Utf8CharacterAt(text);
    if (!character) {
      if (stray == StrayBytes::kEscaped) {
        AppendHex(shown, "\\x", static_cast<std::uint8_t>(c));
      } else {
        shown += c;
      }
      text.remove_prefix(1);
      continue;
    }
    if (character->character >= kFirstC1 && character->character <= kLastC1) {
      AppendHex(shown, "\\u00", static_cast<std::uint8_t>(character->character));
    } else {
      shown.append(text.substr(0, character->length));
    }
    text.remove_prefix(character->length);
  }
  return shown;
}

}  // namespace torve
