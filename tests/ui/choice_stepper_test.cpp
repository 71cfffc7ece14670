/*
 * Checks how one key press moves or ends a choice among numbered items, and how an item's initial
 * is found. The step test is a table: each row gives a range, the initials, a starting choice and
 * a key, and then the choice, key and end flag expected back. StepChoice changes the current
 * choice in place and returns the rest, so a row checks both results.
 */
#include "ui/choice_stepper.h"

#include <gtest/gtest.h>

#include <string_view>

namespace torve {
namespace {

using namespace std::literals;

// The choices run from lowest to highest, and initials holds one character for each, the first
// belonging to lowest. A highest below lowest means there are no choices.
struct StepCase {
  const char* name;
  std::int16_t lowest;
  std::int16_t highest;
  std::string_view initials;
  std::int16_t start;
  Key pressed;
  std::int16_t current;  // after the key
  KeyCode key;
  bool ended;
};

TEST(ChoiceStepper, EachKeyStepsPicksOrEndsTheChoice) {
  const Key left = ExtendedKey(KEY_LEFT);
  const Key right = ExtendedKey(KEY_RIGHT);
  const Key home = ExtendedKey(KEY_HOME);
  const Key end = ExtendedKey(KEY_END);
  // In "MLSGH" from 3, 'G' is at index 3, so it picks 3 + 3 = 6. With "LCLF" the search starts at
  // the lowest choice, not after the current one, so 'l' at 4 gives 1. An ignored letter still
  // comes back upper-cased, 'x' as 'X'. The sv suffix keeps the null byte in "A\0", which a plain
  // literal would lose at the conversion.
  const StepCase cases[] = {
      {"left steps down", 3, 7, "MLSGH", 5, left, 4, KEY_LEFT, false},
      {"left wraps to the last", 3, 7, "MLSGH", 3, left, 7, KEY_LEFT, false},
      {"right steps up", 3, 7, "MLSGH", 5, right, 6, KEY_RIGHT, false},
      {"right wraps to the first", 3, 7, "MLSGH", 7, right, 3, KEY_RIGHT, false},
      {"home", 3, 7, "MLSGH", 6, home, 3, KEY_HOME, false},
      {"end", 3, 7, "MLSGH", 4, end, 7, KEY_END, false},
      {"one choice: left stays", 4, 4, "L", 4, left, 4, KEY_LEFT, false},
      {"one choice: right stays", 4, 4, "L", 4, right, 4, KEY_RIGHT, false},
      {"a letter picks and ends as Enter", 3, 7, "MLSGH", 3, OrdinaryKey('G'), 6, KEY_ENTER, true},
      {"a small letter too", 3, 7, "MLSGH", 7, OrdinaryKey('l'), 4, KEY_ENTER, true},
      {"the first choice with the letter", 1, 4, "LCLF", 4, OrdinaryKey('l'), 1, KEY_ENTER, true},
      {"a letter of no choice is ignored", 3, 7, "MLSGH", 5, OrdinaryKey('x'), 5, 'X', false},
      {"a digit is ignored", 3, 7, "MLSGH", 5, OrdinaryKey('2'), 5, '2', false},
      {"a blank choice's initial is no key", 1, 2, "A\0"sv, 1, OrdinaryKey(0), 1, 0, false},
      {"Enter ends", 3, 7, "MLSGH", 5, OrdinaryKey(KEY_ENTER), 5, KEY_ENTER, true},
      {"Esc ends", 3, 7, "MLSGH", 5, OrdinaryKey(KEY_ESCAPE), 5, KEY_ESCAPE, true},
      {"Tab ends", 3, 7, "MLSGH", 5, OrdinaryKey(KEY_TAB), 5, KEY_TAB, true},
      {"another extended key ends", 3, 7, "MLSGH", 5, ExtendedKey(KEY_UP), 5, KEY_UP, true},
      {"F1 ends", 3, 7, "MLSGH", 5, ExtendedKey(KEY_F1), 5, KEY_F1, true},
      {"Del ends", 3, 7, "MLSGH", 5, ExtendedKey(KEY_DELETE), 5, KEY_DELETE, true},
      {"no choices: left stays", 1, 0, "", 1, left, 1, KEY_LEFT, false},
      {"no choices: right stays", 1, 0, "", 1, right, 1, KEY_RIGHT, false},
      {"no choices: end stays", 1, 0, "", 1, end, 1, KEY_END, false},
      {"no choices: home", 1, 0, "", 1, home, 1, KEY_HOME, false},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, since StepChoice writes the new choice into it and the table is const.
    std::int16_t current = c.start;
    const ChoiceStep step = StepChoice(c.pressed, c.lowest, c.highest, c.initials, current);
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(step.key, c.key);
    EXPECT_EQ(step.ended, c.ended);
  }
}

// Blank and empty texts give '\0', the same initial that the table above expects key code 0 not to
// pick.
TEST(ChoiceStepper, AChoicesInitialIsItsFirstCharacterPastTheBlanksUpperCased) {
  EXPECT_EQ(ChoiceInitial("  large"), 'L');
  EXPECT_EQ(ChoiceInitial("Medium"), 'M');
  EXPECT_EQ(ChoiceInitial(" 2nd"), '2');
  EXPECT_EQ(ChoiceInitial("   "), '\0');
  EXPECT_EQ(ChoiceInitial(""), '\0');
}

}  // namespace
}  // namespace torve
