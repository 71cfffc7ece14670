/*
 * Byte-by-byte string helpers; the dropping and the blanking of control characters share one test,
 * so the two agree on which codes count.
 */
#include "screen/text_utils.h"

#include <algorithm>

namespace torve {

void ReplaceCharacter(std::string& text, const std::string& findText,
                      const std::string& replacementText) {
  if (text.empty() || findText.empty() || replacementText.empty()) return;
  std::replace(text.begin(), text.end(), findText.front(), replacementText.front());
}

std::string PadWithBlanks(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

bool IsControlCharacter(char c) {
  // Where char is signed, a byte from 128 up is negative: 0xC4 would be -60, pass the < 32 test
  // and be dropped or blanked as a control.
  const auto code = static_cast<unsigned char>(c);
  return code < 32 || code == 127;
}

std::string WithoutControlCharacters(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (!IsControlCharacter(c)) kept += c;
  }
  return kept;
}

std::string BlankingControlCharacters(std::string_view text) {
  std::string blanked(text);
  for (char& c : blanked) {
    if (IsControlCharacter(c)) c = ' ';
  }
  return blanked;
}

}  // namespace torve
