/*
 * Applies one key to a numbered choice, without any drawing or waiting of its own. Extended keys
 * move the choice or end it, while ordinary characters are matched against the initials first and
 * only then tested as ending keys.
 */
#include "ui/choice_stepper.h"

#include "platform/ascii_text.h"
#include "state/wrap_step.h"

namespace torve {

char ChoiceInitial(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? '\0' : UpperCaseLetter(text[first]);
}

ChoiceStep StepChoice(Key pressed, std::int16_t lowest, std::int16_t highest,
                      std::string_view initials, std::int16_t& current) {
  const bool any = lowest <= highest;
  if (pressed.extended) {
    const KeyCode key = KeyCodeOf(pressed);
    switch (key) {
      case KEY_LEFT:
        if (any) WrapStep(lowest, highest, current, -1);
        return {key, false};
      case KEY_RIGHT:
        if (any) WrapStep(lowest, highest, current, +1);
        return {key, false};
      case KEY_HOME:
        current = lowest;
        return {key, false};
      case KEY_END:
        if (any) current = highest;
        return {key, false};
      default:
        return {key, true};
    }
  }
  const char letter = UpperCaseLetter(static_cast<char>(pressed.code));
  // Blank choices have '\0' as their initial, so a key with code 0 must not be searched for, or it
  // would pick one of them.
  const std::size_t found = letter == '\0' ? std::string_view::npos : initials.find(letter);
  if (found != std::string_view::npos) {
    // With lowest 3 and initials "LH", h is found at position 1 and gives 3 + 1 = 4.
    current = static_cast<std::int16_t>(lowest + static_cast<int>(found));
    return {KEY_ENTER, true};
  }
  const KeyCode key = static_cast<unsigned char>(letter);
  return {key, key == KEY_ESCAPE || key == KEY_ENTER || key == KEY_TAB};
}

}  // namespace torve
