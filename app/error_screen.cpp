#include "app/error_screen.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "app/quit_screen.h"
#include "billing/recalculate.h"
#include "platform/runtime_error.h"
#include "platform/visible_text.h"
#include "rates/family_menu.h"
#include "screen/number_text.h"
#include "ui/colour_roles.h"
#include "ui/framed_window.h"
#include "ui/note_line.h"
#include "ui/worksheet_layout.h"

namespace torve {

namespace {

// Several numbers can share one message. Unused places in numbers are zero, which MessageFor
// skips, so a message may have at most four numbers.
struct ErrorMessage {
  std::array<int, 4> numbers;
  std::string_view headline;
  std::string_view firstAdvice;
  std::string_view secondAdvice;
  bool endsProgram;
};

constexpr std::array kMessages = {
    ErrorMessage{{4, 52, 53, 62},
                 "DAMAGED OR INCORRECT DATA FILE",
                 "Check for the right versions of TORVE.EXE, ",
                 "DEFAULT.DAT, ZR*.DAT, FIL*.DAT, and FCR*.DAT",
                 true},
    ErrorMessage{{7}, "NOT ENOUGH MEMORY", "This program requires 115 kB to run.", "", true},
    ErrorMessage{{24}, "DEVICE TIMEOUT", "Is the printer plugged in?", "", false},
    ErrorMessage{{25}, "DEVICE FAULT", "Is your printer off line?", "", false},
    ErrorMessage{{27}, "OUT OF PAPER", "Install paper in printer and retry.", "", false},
    ErrorMessage{{64, 75, 76},
                 "BAD FILE NAME OR DIRECTORY",
                 "Make sure the file name and",
                 "the directory are legal, then retry.",
                 false},
    ErrorMessage{{61}, "DISK FULL", "Replace disk and try again.", "", false},
    ErrorMessage{{68},
                 "DEVICE UNAVAILABLE",
                 "Did you print to a LPT port that does not have a",
                 "printer attached?  Or a non-existent disk drive?",
                 false},
    ErrorMessage{{70},
                 "PERMISSION DENIED",
                 "Your access to the drive or device ",
                 "has been denied.",
                 false},
    ErrorMessage{{71, 72},
                 "DISK NOT READY",
                 "Make sure the proper type disk is inserted",
                 "correctly, and the drive door is closed.",
                 false},
};

// The fallback for a number without an entry. It does not end the program, so an unlisted error
// returns to the worksheet unless it occurs at the start.
constexpr ErrorMessage kMiscellaneous{{},
                                      "MISCELLANEOUS ERROR",
                                      "Try to recall the conditions prior",
                                      "to the error and call the programmer",
                                      false};

constexpr std::string_view kErrorNumberLabel = "ERROR NUMBER:";
constexpr std::string_view kPressToContinue = "PRESS         TO CONTINUE";
constexpr std::string_view kAnyKey = "ANY KEY";

constexpr int kAlarmRepeats = 10;
constexpr double kAlarmToneHz = 220;
constexpr double kSilentToneHz = 30000;
constexpr double kAlarmToneTicks = 0.3;

// Returns a reference to a constant with static lifetime, so callers may keep it. Error number 0
// gets the miscellaneous message, as zeros in the table only fill unused places.
const ErrorMessage& MessageFor(int errorNumber) {
  for (const ErrorMessage& message : kMessages) {
    for (const int number : message.numbers) {
      if (number != 0 && number == errorNumber) return message;
    }
  }
  return kMiscellaneous;
}

void WriteCentred(Console& console, int row, std::string_view text) {
  // Centres on the middle of columns 14 to 67. The 12 characters of "OUT OF PAPER" start at 41 - 6
  // = 35. Under the default rounding mode halves go to the even column, so 9 characters start at
  // 36 (from 36.5) and 11 also at 36 (from 35.5).
  const int column =
      static_cast<int>(std::nearbyint(41.0 - static_cast<double>(text.size()) / 2.0));
  console.WriteAt(row, column, text);
}

void SoundAlarm(Speaker& speaker) {
  for (int i = 0; i < kAlarmRepeats; ++i) {
    speaker.Tone(kAlarmToneHz, kAlarmToneTicks);
    // 30000 Hz is above human hearing, so this tone serves as the pause between two beeps. Ten
    // rounds of two tones of 0.3 ticks last 6 ticks.
    speaker.Tone(kSilentToneHz, kAlarmToneTicks);
  }
}

// What stderr is told of an error that ends the program: the error, the file
// it met and, for the data files, where they were looked for and how to start.
std::string FatalErrorReport(Program& program, int errorNumber, std::string_view file,
                             bool dataFileError) {
  std::string report = "torve: error " + std::to_string(errorNumber) + ", " +
                       std::string(MessageFor(errorNumber).headline);
  if (!file.empty()) {
    switch (errorNumber) {
      case kErrorFileNotFound:
        report += ": no such file: ";
        break;
      case kErrorOutOfData:
      case kErrorInputPastEnd:
        report += ": it ends too early or holds no number where a number belongs: ";
        break;
      default:
        report += ": ";
        break;
    }
    report += VisiblyEscaped(file);
  }
  report += "\n";
  if (dataFileError) {
    report += "torve: looked in " + VisiblyEscaped(program.files().FullDirectory()) + "\n";
    report += DATA_FOLDER_ADVICE;
  }
  return report;
}

// Shows the window for one error and waits for a key; true when the error ends the program.
bool ShowErrorWindow(Program& program, int errorNumber, std::string_view file,
                     bool atStart = false) {
  Console& console = program.console();
  console.ShowCursor(false);
  DrawWindow(program, 14, 11, 67, 20);
  SetColourRole(program, ROLE_WINDOW_TEXT);
  console.WriteAt(11, 33, kErrorNumberLabel);
  console.WriteAt(11, 45, NumberText(static_cast<std::int32_t>(errorNumber)) + " ");
  console.WriteAt(20, 28, kPressToContinue);
  // The prompt leaves columns 33 to 41 empty for these words, which fill 34 to 40 in the emphasis
  // colour. They must be written after it, or its blanks would erase them.
  SetColourRole(program, ROLE_WINDOW_EMPHASIS);
  console.WriteAt(20, 34, kAnyKey);

  const ErrorMessage& message = MessageFor(errorNumber);
  // Set for every error, so one that can be survived also clears the flag. This happens before the
  // wait for a key because the quit screen, which comes next for a fatal error, takes the exit
  // status from the flag.
  SetFatalErrorOn(program.state, message.endsProgram || atStart);
  if (message.endsProgram || atStart) {
    // Apart from a lack of memory, each error that ends the program is reported as a data file
    // error, with the folder searched and the advice.
    program.state.fatalErrorReport =
        FatalErrorReport(program, errorNumber, file, errorNumber != kErrorOutOfMemory);
  }
  SetColourRole(program, ROLE_WINDOW_TEXT);
  WriteCentred(console, 16, message.firstAdvice);
  WriteCentred(console, 17, message.secondAdvice);
  SetColourRole(program, ROLE_WINDOW_EMPHASIS);
  WriteCentred(console, 14, message.headline);

  SoundAlarm(program.speaker());
  program.keyboard().WaitKey();
  // Tells only what the table says. An error at the start can return false here although its flag
  // is set, so that caller quits without looking at the result.
  return message.endsProgram;
}

// Blanks the bill area, so that no part of a window stays over the worksheet.
void ClearBillArea(Program& program) {
  Console& console = program.console();
  SetColourRole(program, ROLE_MAIN_TEXT);
  for (int row = PANEL_FIRST_ROW; row <= PANEL_LAST_ROW; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      program.video().Put(VideoMemory::Offset(row, column), ' ', console.CurrentAttribute());
    }
  }
}

}  // namespace

void ShowErrorScreen(Program& program, int errorNumber, std::string_view file) {
  if (ShowErrorWindow(program, errorNumber, file)) ShowQuitScreen(program);
  // An overflow is reported once: the worksheet goes on with the bill before it.
  if (errorNumber == kErrorOverflow) GoBackToSoundInputs(program);
  try {
    RecalculateBill(program);
  } catch (const RuntimeError& again) {
    // The recalculation met an error of its own: report it once, without
    // recalculating again, and go back to the worksheet with a clean bill area.
    if (ShowErrorWindow(program, again.number(), again.file())) ShowQuitScreen(program);
    ClearBillArea(program);
  }
}

void HandleRuntimeError(Program& program, int errorNumber, std::string_view file) {
  // Files are closed by their owners as the error unwinds; only the window is left.
  ShowErrorScreen(program, errorNumber, file);
  // A printer port without a printer: what to set, until the next key.
  const std::int16_t destination = program.settings.printDestination;
  if (errorNumber == kErrorDeviceUnavailable && IsPrinterPort(destination)) {
    const std::string advice = program.printers().SetUpAdvice(destination);
    if (!advice.empty()) ShowNoteUntilNextKey(program, advice);
  }
}

void ShowStartupErrorScreen(Program& program, int errorNumber, std::string_view file) {
  // The last argument marks the error as fatal whatever the table says, which gives the quit
  // screen a report and a failing exit status.
  ShowErrorWindow(program, errorNumber, file, true);
  ShowQuitScreen(program);
}

}  // namespace torve
