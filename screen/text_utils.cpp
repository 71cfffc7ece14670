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

}  // namespace torve
