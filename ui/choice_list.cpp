/*
 * Draws a one-line list of choices on the console and lets the user move through it by key. Both
 * entry points first take the choice string apart into a label, the choices with their caret
 * positions and a tail, then bring the caller's current number into range. A caret's index in the
 * string is also its column offset on the screen, so the string doubles as the layout. EditChoice
 * then draws, waits, steps and redraws until StepChoice reports the end, changing current and
 * lastKey in the caller's variables at each key.
 */
#include "ui/choice_list.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/choice_stepper.h"
#include "ui/colour_roles.h"

namespace torve {

namespace {

constexpr char kCaret = '^';
constexpr char kCurrentOpen = '\x10';
constexpr char kCurrentClose = '\x11';
constexpr std::size_t kMaxChoices = 10;

struct Choice {
  std::size_t open;   // 0-based index of the opening caret
  std::size_t close;  // 0-based index of the closing caret
  std::string text;
};

// The choice string taken apart; positions are 0-based indexes into it.
struct ChoiceLayout {
  std::string label;
  std::vector<Choice> choices;
  std::size_t lastCaret = std::string::npos;
  std::string tail;
};

ChoiceLayout Parse(std::string_view choiceString) {
  ChoiceLayout layout;
  std::size_t carets = 0;
  for (const char character : choiceString) {
    if (character == kCaret) ++carets;
  }
  // The first caret only ends the label, and each choice then takes two. "^^STANDARD^
  // ^SHORTCUT^" has 5 carets, so (5 - 1) / 2 = 2 choices. An even count leaves a half, which
  // nearbyint takes to the even neighbour in the default rounding mode: 4 carets give 1.5 and so 2
  // choices, 6 give 2.5 and also 2. Without carets the value is negative and is held at 0.
  const double pairs = (static_cast<double>(carets) - 1) / 2;
  const auto count =
      std::min(kMaxChoices, static_cast<std::size_t>(std::max(0.0, std::nearbyint(pairs))));

  const std::size_t labelEnd = choiceString.find(kCaret);
  layout.label = std::string(choiceString.substr(0, labelEnd));
  layout.lastCaret = choiceString.rfind(kCaret);
  if (layout.lastCaret != std::string::npos) {
    layout.tail = std::string(choiceString.substr(layout.lastCaret + 1));
  }

  // A string whose last choice lacks its closing caret (an odd pairing that
  // rounds up) ends that choice at the end of the string.
  std::size_t from = labelEnd;
  // In "^^STANDARD^   ^SHORTCUT^" the search starts after index 0 and finds STANDARD between 1 and
  // 10, then SHORTCUT between 14 and 23.
  for (std::size_t k = 0; k < count && from != std::string::npos; ++k) {
    const std::size_t open = choiceString.find(kCaret, from + 1);
    if (open == std::string::npos) break;
    std::size_t close = choiceString.find(kCaret, open + 1);
    if (close == std::string::npos) close = choiceString.size();
    layout.choices.push_back(
        Choice{open, close, std::string(choiceString.substr(open + 1, close - open - 1))});
    from = close;
  }
  return layout;
}

std::int16_t ChoiceCount(const ChoiceLayout& layout) {
  return static_cast<std::int16_t>(layout.choices.size());
}

// The lower bound comes last, so an empty list leaves current at 1, not 0. Code that indexes the
// choices by current must therefore check the count first.
void Clamp(std::int16_t& current, std::int16_t count) {
  if (current > count) current = count;
  if (current < 1) current = 1;
}

int ColumnOf(std::int16_t column, std::size_t index) {
  return column + static_cast<int>(index);
}

void DrawChoice(Program& program, std::int16_t row, std::int16_t column, const Choice& choice,
                bool current, std::int16_t role) {
  SetColourRole(program, role);
  // The markers or blanks fill the two caret cells, so a choice keeps its width, its text plus
  // two, and redrawing it without markers wipes the old ones.
  const std::string cells =
      (current ? kCurrentOpen : ' ') + choice.text + (current ? kCurrentClose : ' ');
  program.console().WriteAt(row, ColumnOf(column, choice.open), cells);
}

void DrawAllChoices(Program& program, std::int16_t row, std::int16_t column,
                    const ChoiceLayout& layout, std::int16_t current, std::int16_t currentRole) {
  for (std::int16_t k = 1; k <= ChoiceCount(layout); ++k) {
    const bool isCurrent = k == current;
    DrawChoice(program, row, column, layout.choices[static_cast<std::size_t>(k - 1)], isCurrent,
               isCurrent ? currentRole : ROLE_WINDOW_VALUE);
  }
}

void WriteTail(Program& program, std::int16_t row, std::int16_t column,
               const ChoiceLayout& layout) {
  // Without a caret the whole string is the label, and npos + 1 would wrap round to index 0.
  if (layout.lastCaret == std::string::npos) return;
  program.console().WriteAt(row, ColumnOf(column, layout.lastCaret + 1), layout.tail);
}

}  // namespace

void DrawChoices(Program& program, std::int16_t row, std::int16_t column, std::int16_t& current,
                 std::string_view choiceString) {
  const ChoiceLayout layout = Parse(choiceString);
  // The caller's variable itself is corrected, even though this function only draws.
  Clamp(current, ChoiceCount(layout));

  SetColourRole(program, ROLE_CHOICE_FOCUS);
  program.console().WriteAt(row, column, layout.label);
  SetColourRole(program, ROLE_WINDOW_VALUE);
  WriteTail(program, row, column, layout);
  // The current choice has the same colours as the others here, so only its markers tell it apart.
  DrawAllChoices(program, row, column, layout, current, ROLE_WINDOW_VALUE);
}

void EditChoice(Program& program, std::int16_t row, std::int16_t column, std::int16_t& current,
                std::string_view choiceString, KeyCode& lastKey) {
  const ChoiceLayout layout = Parse(choiceString);
  const std::int16_t count = ChoiceCount(layout);
  Clamp(current, count);

  std::string hotLetters;
  // One letter per choice, with '\0' for a blank one, keeps each position in step with the
  // choice's number. StepChoice relies on this to turn a found position into a choice.
  for (const Choice& choice : layout.choices) hotLetters += ChoiceInitial(choice.text);

  SetColourRole(program, ROLE_CHOICE_FOCUS);
  program.console().WriteAt(row, column, layout.label);
  SetColourRole(program, ROLE_WINDOW_VALUE);
  // Only the text between two carets is copied here, since DrawAllChoices fills the caret cells.
  // Writing k + 1 < size avoids the wrap of size - 1 on an empty list.
  for (std::size_t k = 0; k + 1 < layout.choices.size(); ++k) {
    const Choice& before = layout.choices[k];
    const Choice& after = layout.choices[k + 1];
    program.console().WriteAt(
        row, ColumnOf(column, before.close + 1),
        std::string(choiceString.substr(before.close + 1, after.open - before.close - 1)));
  }
  WriteTail(program, row, column, layout);

  Console& console = program.console();
  bool ended = false;
  while (!ended) {
    DrawAllChoices(program, row, column, layout, current, ROLE_CHOICE_FOCUS);
    // The cursor stands on the opening marker of the current choice, or just after the label when
    // there is no choice to index.
    const std::size_t cursorIndex = count > 0
                                        ? layout.choices[static_cast<std::size_t>(current - 1)].open
                                        : layout.label.size();
    console.ShowUnderlineCursorAt(row, ColumnOf(column, cursorIndex));
    const Key pressed = program.keyboard().WaitKey();
    console.ShowCursor(false);

    // An empty list passes the range 1..0, which StepChoice treats as having nothing to pick.
    // Escape does not bring back the earlier choice: current keeps its last value, and the caller
    // can only tell from lastKey.
    const ChoiceStep step = StepChoice(pressed, 1, count, hotLetters, current);
    lastKey = step.key;
    ended = step.ended;
    // The focus colours are taken off after each key, so the list is already in its resting
    // colours when the loop ends. If it goes on, the next pass puts them back.
    DrawAllChoices(program, row, column, layout, current, ROLE_WINDOW_VALUE);
  }

  SetColourRole(program, ROLE_WINDOW_VALUE);
  program.console().WriteAt(row, column, layout.label);
}

}  // namespace torve
