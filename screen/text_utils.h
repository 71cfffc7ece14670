#pragma once

#include <string>

namespace torve {

// Replaces every occurrence of findText's first character by replacementText's
// first character; nothing happens when any of the three is empty.
void ReplaceCharacter(std::string& text, const std::string& findText,
                      const std::string& replacementText);

}  // namespace torve
