/*
 * Changes the case of text, compares it and trims it byte by byte, using the inline letter and
 * blank tests of the header.
 */
#include "platform/ascii_text.h"

namespace torve {

std::string UpperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCaseLetter(c);
  return result;
}

std::string LowerCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerCaseLetter(c);
  return result;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths also make a[i] and b[i] both valid in the loop.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseLetter(a[i]) != UpperCaseLetter(b[i])) return false;
  }
  return true;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Returns a view into the caller's text, which must outlive it; text of blanks only gives an empty
// view.
std::string_view WithoutOuterBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return WithoutTrailingBlanks(text);
}

}  // namespace torve
