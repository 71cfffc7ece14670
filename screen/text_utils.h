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

// Codes 0 to 31 and 127: glyphs on the PC screen, but controls to a printer,
// a file system or a text file (bell, form feed, 0x1A the old end-of-file mark).
bool IsControlCharacter(char c);
// The text without its control characters.
std::string WithoutControlCharacters(std::string_view text);
// The text with a blank for each control character (so that columns stay).
std::string BlankingControlCharacters(std::string_view text);

}  // namespace torve
