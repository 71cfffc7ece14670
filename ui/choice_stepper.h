#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"
#include "state/key_codes.h"

namespace torve {

// What one key did to a choice: the key it counts as, and whether it ends the choice.
struct ChoiceStep {
  KeyCode key = 0;
  bool ended = false;
};

// The letter that picks a choice: the first character of its text that is not a blank,
// upper-cased ('\0' for a blank text, which no key picks).
char ChoiceInitial(std::string_view text);

// One key applied to a choice among lowest..highest (none when highest < lowest), whose
// choices' letters are initials (the first is lowest's). Left and Right step and wrap
// around, Home and End go to the first and last; a letter (either case) picks the first
// choice it begins and ends as Enter; Esc, Enter, Tab and every other extended key end
// the choice as they are; any other character is ignored (and counts upper-cased).
ChoiceStep StepChoice(Key pressed, std::int16_t lowest, std::int16_t highest,
                      std::string_view initials, std::int16_t& current);

}  // namespace torve
