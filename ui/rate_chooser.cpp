/*
 * Lets the user pick a rate on one worksheet row. The heading and the current name are drawn
 * first; then each key goes to StepChoice, the name is drawn again, and recalculate runs unless
 * that key ended the choice. The console's colour role is shared state, so it is set again before
 * the writes of each pass.
 */
#include "ui/rate_chooser.h"

#include <string>

#include "screen/text_utils.h"
#include "state/wrap_step.h"
#include "ui/choice_stepper.h"
#include "ui/colour_roles.h"

namespace torve {

namespace {

constexpr std::size_t kNameWidth = 7;
constexpr const char* kOnlyChoiceHint = "   Only Choice ";
constexpr const char* kUseArrowsHint = "    Use \x11 & \x10  ";
constexpr int kHintOffset = 8;
// Both hints take 15 cells, offsets 8 to 22, and begin with at least three blanks, so clearing 12
// cells from offset 11 wipes all of the hint that shows.
constexpr int kClearOffset = 11;
constexpr std::size_t kClearWidth = 12;
constexpr int kBlankedRowOffset = 1;
constexpr int kBlankedColumn = 67;
constexpr std::size_t kBlankedWidth = 7;

// A rate outside the table gives an empty name, which the callers pad to blanks.
std::string NameOf(const RateNames& names, std::int16_t rate) {
  if (rate < 0 || rate >= static_cast<std::int16_t>(names.size())) return {};
  return names[static_cast<std::size_t>(rate)];
}

}  // namespace

void ChooseRate(Program& program, std::int16_t row, std::int16_t column, std::int16_t& rate,
                std::int16_t lowest, std::int16_t highest, const RateNames& names, KeyCode& key,
                const std::function<void()>& recalculate) {
  WrapStep(lowest, highest, rate, 0);
  // names[0] is the heading, not a rate. A heading of 12 characters at column 33 puts the name at
  // column 46 and the hint at 53, straight after the name's 7 cells.
  const int heading = static_cast<int>(names[0].size());
  const int nameColumn = column + heading + 1;

  program.console().WriteAt(row + kBlankedRowOffset, kBlankedColumn,
                            std::string(kBlankedWidth, ' '));
  SetColourRole(program, ROLE_FIELD);
  program.console().WriteAt(row, column, names[0]);
  SetColourRole(program, ROLE_EDIT);
  program.console().WriteAt(row, nameColumn, PadWithBlanks(NameOf(names, rate), kNameWidth));

  std::string initials;
  for (std::int16_t r = lowest; r <= highest; ++r) initials += ChoiceInitial(NameOf(names, r));

  Console& console = program.console();
  bool ended = false;
  while (!ended) {
    SetColourRole(program, ROLE_MAIN_TEXT);
    program.console().WriteAt(row, column + heading + kHintOffset,
                              lowest == highest ? kOnlyChoiceHint : kUseArrowsHint);
    console.ShowUnderlineCursorAt(row, nameColumn);
    const Key pressed = program.keyboard().WaitKey();
    console.ShowCursor(false);

    const ChoiceStep step = StepChoice(pressed, lowest, highest, initials, rate);
    key = step.key;
    ended = step.ended;

    SetColourRole(program, ROLE_EDIT);
    program.console().WriteAt(row, nameColumn, PadWithBlanks(NameOf(names, rate), kNameWidth));
    if (!ended && recalculate) recalculate();
  }

  SetColourRole(program, ROLE_FIELD);
  program.console().WriteAt(row, nameColumn, PadWithBlanks(NameOf(names, rate), kNameWidth));
  SetColourRole(program, ROLE_MAIN_TEXT);
  program.console().WriteAt(row, column + heading + kClearOffset, std::string(kClearWidth, ' '));
}

}  // namespace torve
