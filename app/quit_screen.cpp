#include "app/quit_screen.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/ascii_text.h"
#include "platform/runtime_error.h"
#include "screen/number_text.h"
#include "screen/text_utils.h"

namespace torve {

namespace {

constexpr std::string_view kSlogan = "Look to Quillonbrooke for the Best Rates and Service!";
constexpr std::string_view kActiveFor = "ZR Calculator Active for: ";
constexpr std::size_t kDurationWidth = 27;

}  // namespace

std::string DurationText(std::int32_t elapsedSeconds) {
  const std::int32_t minutes =
      static_cast<std::int32_t>(std::floor(static_cast<double>(elapsedSeconds) / 60.0));
  const std::int32_t seconds = elapsedSeconds - 60 * minutes;
  return NumberText(minutes) + " minutes," + NumberText(seconds) +
         (seconds == 1 ? " second" : " seconds");
}

void ShowQuitScreen(Program& program) {
  const auto now =
      static_cast<std::int32_t>(std::nearbyint(program.clock().SecondsSinceMidnight()));
  std::int32_t elapsed = now - program.state.startTime;
  // The start time is a time of day: a run past midnight has gone round the clock once.
  if (elapsed < 0) elapsed += static_cast<std::int32_t>(kSecondsPerDay);
  if (FatalErrorOn(program.state)) elapsed = 0;

  const std::string slogan = PadWithBlanks(kSlogan, kScreenColumns);
  const std::string duration =
      PadWithBlanks(std::string(kActiveFor) + PadWithBlanks(DurationText(elapsed), kDurationWidth),
                    kScreenColumns);

  Console& console = program.console();
  console.SetForeground(7);
  console.SetBackground(0);
  console.Clear();
  console.SetForeground(14);
  console.SetBackground(1);
  console.Locate(1, 1);
  console.Write(slogan);
  console.Write(duration);
  console.SetForeground(7);
  console.SetBackground(0);
  console.ShowUnderlineCursorAt(5, 1);

  // The terminal's screen goes back to the shell: the farewell is printed there too.
  std::string farewell(WithoutTrailingBlanks(slogan));
  farewell += "\n";
  farewell += WithoutTrailingBlanks(duration);
  farewell += "\n";
  // After an error that ends the program the status says so.
  const bool failed = FatalErrorOn(program.state);
  throw ProgramEnd{failed ? 1 : 0, std::move(farewell),
                   failed ? program.state.fatalErrorReport : std::string()};
}

}  // namespace torve
