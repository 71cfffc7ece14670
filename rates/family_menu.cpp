#include "rates/family_menu.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime_error.h"
#include "rates/catalogue_file.h"
#include "rates/rate_family_loader.h"
#include "screen/file_search.h"
#include "screen/text_utils.h"
#include "state/key_codes.h"
#include "state/wrap_step.h"
#include "ui/colour_roles.h"

namespace torve {

namespace {

constexpr std::string_view kNoCatalogueMessage = "No FIL*.DAT files found";
constexpr std::string_view kOneMomentMessage = "One moment please...";
constexpr std::string_view kChooseFamilyPrompt = "Choose a Family of Rates and Press ENTER";

constexpr std::size_t kCatalogueSlotLength = 12;
constexpr std::size_t kLabelWidth = 48;
constexpr std::size_t kExtensionLength = 4;  // ".DAT"

constexpr int kVisibleLines = 5;  // rows 15 to 19
constexpr int kFirstLineRow = 15;
constexpr int kLabelColumn = 17;
constexpr int kLeftMarkColumn = 15;
constexpr int kRightMarkColumn = 66;
constexpr int kMenuCursorColumn = 23;
constexpr char kRightTriangle = 16;
constexpr char kLeftTriangle = 17;

constexpr double kSingleFamilyPauseSeconds = 0.3;
constexpr double kPauseStepSeconds = 0.01;
constexpr double kShortestSleepSeconds = 0.001;

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A name too short to hold ".DAT" is shown whole.
std::string ShownName(const std::string& fileName) {
  if (fileName.size() < kExtensionLength) return fileName;
  return fileName.substr(0, fileName.size() - kExtensionLength);
}

std::string FamilyLabel(const FamilyFiles& files) {
  std::string names;
  for (int position = 1; position <= FAMILY_FILE_COUNT; ++position) {
    if (files[position] == NO_ADJUSTMENT_FILE) continue;
    if (!names.empty()) names += ", ";
    names += ShownName(files[position]);
  }
  return PadWithBlanks(" " + names, kLabelWidth);
}

// Waits on the monotonic clock, which a midnight in between cannot upset.
void PauseForMessage(Clock& clock) {
  const double start = clock.MonotonicSeconds();
  for (;;) {
    const double remaining = kSingleFamilyPauseSeconds - (clock.MonotonicSeconds() - start);
    if (remaining <= 0) return;
    clock.Sleep(std::clamp(remaining, kShortestSleepSeconds, kPauseStepSeconds));
  }
}

// Draws the visible lines, from family firstShown on, with the choice marked.
void DrawMenuLines(Program& program, const std::vector<std::string>& labels, int firstShown,
                   int choice) {
  Console& console = program.console();
  const int count = static_cast<int>(labels.size()) - 1;
  const int lastShown = std::min(count, firstShown + kVisibleLines - 1);
  for (int family = firstShown; family <= lastShown; ++family) {
    const int row = kFirstLineRow + (family - firstShown);
    const bool chosen = family == choice;
    SetColourRole(program, chosen ? ROLE_WINDOW_EDIT : ROLE_MENU_LINE);
    console.WriteAt(row, kLabelColumn, labels[family]);
    SetColourRole(program, ROLE_MENU_LINE);
    console.WriteAt(row, kLeftMarkColumn, std::string(1, chosen ? kRightTriangle : ' '));
    console.WriteAt(row, kRightMarkColumn, std::string(1, chosen ? kLeftTriangle : ' '));
  }
}

// Runs the menu until Enter, and returns the family chosen; Escape ends the
// program. With more families than lines, the lines scroll to keep the choice
// in view.
std::int16_t RunMenu(Program& program, const std::vector<std::string>& labels) {
  Console& console = program.console();
  const auto count = static_cast<std::int16_t>(labels.size() - 1);
  SetColourRole(program, ROLE_WINDOW_EMPHASIS);
  console.WriteAt(13, 22, kChooseFamilyPrompt);
  console.ShowCursor(false);
  std::int16_t choice = 1;
  int firstShown = 1;
  for (;;) {
    if (choice < firstShown) firstShown = choice;
    if (choice > firstShown + kVisibleLines - 1) firstShown = choice - kVisibleLines + 1;
    DrawMenuLines(program, labels, firstShown, choice);

    console.ShowUnderlineCursorAt(kFirstLineRow + (choice - firstShown), kMenuCursorColumn);
    const Key key = program.keyboard().WaitKey();
    console.ShowCursor(false);

    if (key.extended) {
      if (key.code == KEY_UP) WrapStep(1, count, choice, -1);
      if (key.code == KEY_DOWN) WrapStep(1, count, choice, 1);
    } else if (key.code == KEY_ENTER) {
      return choice;
    } else if (key.code == KEY_ESCAPE) {
      throw ProgramEnd{0, ""};
    }
  }
}

}  // namespace

void ChooseRateFamily(Program& program) {
  Console& console = program.console();
  const std::int16_t count = CountMatchingFiles(program.files(), CATALOGUE_PATTERN);
  if (count == 0) {
    console.WriteAt(17, 33, kNoCatalogueMessage);
    // The screen goes when the terminal is given back: the shell gets the message too,
    // and stderr where it looked.
    throw ProgramEnd{1, std::string(kNoCatalogueMessage) + "\n",
                     "torve: no " + std::string(CATALOGUE_PATTERN) + " files in " +
                         program.files().FullDirectory() + "\n" + std::string(DATA_FOLDER_ADVICE)};
  }

  std::vector<std::string> catalogueList(static_cast<std::size_t>(count) + 1,
                                         std::string(kCatalogueSlotLength, ' '));
  catalogueList[0] = CATALOGUE_PATTERN;
  ListMatchingFiles(program.files(), catalogueList);

  // Every catalogue is read now, so a damaged one stops the start even when
  // another family would have been chosen.
  std::vector<std::string> familyLabels(catalogueList.size());
  for (std::size_t i = 1; i < catalogueList.size(); ++i) {
    catalogueList[i] = WithoutTrailingBlanks(catalogueList[i]);
    familyLabels[i] = FamilyLabel(ReadCatalogue(program.files(), catalogueList[i]));
  }

  std::int16_t choice = 1;
  if (count == 1) {
    SetColourRole(program, ROLE_WINDOW_EMPHASIS);
    console.WriteAt(13, 30, kOneMomentMessage);
    PauseForMessage(program.clock());
    console.ShowCursor(false);
  } else {
    choice = RunMenu(program, familyLabels);
  }
  LoadRateFamily(program, catalogueList[static_cast<std::size_t>(choice)]);
}

}  // namespace torve
