#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torve {

// Replaces every occurrence of findText's first character by replacementText's
// first character; nothing happens when any of the three is empty.
void ReplaceCharacter(std::string& text, const std::string& findText,
                      const std::string& replacementText);

// The text filled up with blanks to width characters; a longer text stays whole.
std::string PadWithBlanks(std::string_view text, std::size_t width);

}  // namespace torve
