#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torve {

// Text helpers that every layer shares. Letters are the ASCII ones only: DOS
// names and key names know no others, and a byte above 127 stays as it is
// whatever the locale.

inline constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
inline constexpr bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

inline constexpr char UpperCaseLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline constexpr char LowerCaseLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCased(std::string_view text);
std::string LowerCased(std::string_view text);

// True when the texts differ at most in the case of their letters.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The text without the blanks (spaces and tabs) at its end, or at both ends.
std::string_view WithoutTrailingBlanks(std::string_view text);
std::string_view WithoutOuterBlanks(std::string_view text);

}  // namespace torve
