/*
 * Runs the print menu as an edit loop: each field editor is handed program.state.lastKey to fill,
 * and ShowPrintMenu picks the next step from that key. The fields edit the program's settings and
 * state directly, with no copy held by the menu. FileNameOf chooses between the two stored names
 * by the current destination, so drawing, editing and returning a name go through it.
 */
#include "print/print_menu.h"

#include <cctype>
#include <cstdint>

#include "billing/panel_writer.h"
#include "billing/recalculate.h"
#include "help/help_pages.h"
#include "platform/ascii_text.h"
#include "platform/cp437.h"
#include "print/report.h"
#include "screen/direct_video.h"
#include "screen/number_text.h"
#include "screen/numeric_value.h"
#include "screen/text_utils.h"
#include "state/constants.h"
#include "state/wrap_step.h"
#include "ui/choice_list.h"
#include "ui/colour_roles.h"
#include "ui/field_editor.h"
#include "ui/framed_window.h"

namespace torve {

namespace {

constexpr std::string_view kMenuTitle = "PRINT MENU";
constexpr std::string_view kServicePeriodLabel = "Service Period:";
constexpr std::string_view kPrintToLabel = "Print to:";
constexpr std::string_view kFileNameLabel = "File Name:";
constexpr std::string_view kLeftMarginLabel = "Printing Left Margin:";
constexpr std::string_view kPressText = "PRESS";
constexpr std::string_view kToPrintText = "TO PRINT";
constexpr std::string_view kPrintKeyText = "F2";
constexpr std::string_view kEscapeKeyText = "ESC:";
constexpr std::string_view kQuitText = "QUIT";
// Five choices side by side, so that the last ends inside the window.
constexpr std::string_view kPrintToChoices = "^^LPT1^^LPT2^^LPT3^^FILE^^PDF^";
constexpr std::string_view kDefaultExtension = "PRN";
constexpr std::string_view kPdfExtension = "PDF";
// Characters DOS does not allow in a file name; "\", "/" and ":" stay, they
// lead to a directory or a drive.
constexpr std::string_view kRemovedFromFileNames = " [];,?*^+=<>|";

constexpr char kPointer = 16;
constexpr int kPointerColumn = 14;
// The bill panels, with column 79 where the rate adjustment closes.
constexpr std::size_t kCapturedWidth = PANEL_ROW_WIDTH + 1;

constexpr std::int16_t kServicePeriodField = 1;
constexpr std::int16_t kDestinationField = 2;
constexpr std::int16_t kFileNameField = 3;
constexpr std::int16_t kMarginField = 4;
constexpr int kFieldValueColumn = 39;
constexpr std::int16_t kServicePeriodWidth = 26;
constexpr std::int16_t kFileNameWidth = 27;
constexpr std::int16_t kMarginWidth = 3;

// Fields 1 to 4 sit on rows 15 to 18; their numbers must stay consecutive for these rows and for
// stepping between them.
int FieldRow(std::int16_t field) {
  return 14 + field;
}

// The file name of the destination: the PDF document has its own.
std::string& FileNameOf(ProgramSettings& settings) {
  return settings.printDestination == PRINT_TO_PDF ? settings.pdfFileName : settings.printFileName;
}

// Pads to the full field width, so that a shorter name wipes out the tail of the longer one it
// replaces.
void ShowFileName(Program& program) {
  SetColourRole(program, ROLE_WINDOW_VALUE);
  program.console().WriteAt(
      FieldRow(kFileNameField), kFieldValueColumn,
      PadWithBlanks(FileNameOf(program.settings), static_cast<std::size_t>(kFileNameWidth)));
}

void DrawMenu(Program& program) {
  DrawWindow(program, 14, 12, 67, 20);
  DrawChoices(program, FieldRow(kDestinationField), 38, program.settings.printDestination,
              kPrintToChoices);
  SetColourRole(program, ROLE_WINDOW_EMPHASIS);
  program.console().WriteAt(20, 53, kEscapeKeyText);
  SetColourRole(program, ROLE_WINDOW_TEXT);
  program.console().WriteAt(12, 36, kMenuTitle);
  program.console().WriteAt(FieldRow(kServicePeriodField), 16, kServicePeriodLabel);
  program.console().WriteAt(FieldRow(kDestinationField), 16, kPrintToLabel);
  program.console().WriteAt(FieldRow(kFileNameField), 16, kFileNameLabel);
  program.console().WriteAt(FieldRow(kMarginField), 16, kLeftMarginLabel);
  program.console().WriteAt(20, 20, kPressText);
  program.console().WriteAt(20, 29, kToPrintText);
  program.console().WriteAt(20, 58, kQuitText);
  SetColourRole(program, ROLE_WINDOW_VALUE);
  program.console().WriteAt(FieldRow(kFileNameField), kFieldValueColumn,
                            FileNameOf(program.settings));
  program.console().WriteAt(FieldRow(kMarginField), kFieldValueColumn,
                            PlainNumberText(std::int32_t{program.settings.leftMargin}));
  SetColourRole(program, ROLE_BLINK);
  program.console().WriteAt(20, 26, kPrintKeyText);
}

void ShowPointer(Program& program, std::int16_t field) {
  SetColourRole(program, ROLE_WINDOW_VALUE);
  program.console().WriteAt(FieldRow(field), kPointerColumn, std::string(1, kPointer));
}

void ClearPointers(Program& program) {
  for (std::int16_t field = kServicePeriodField; field <= kMarginField; ++field) {
    program.console().WriteAt(FieldRow(field), kPointerColumn, " ");
  }
}

void EditMenuField(Program& program, std::int16_t field) {
  KeyCode& key = program.state.lastKey;
  ShowPointer(program, field);
  switch (field) {
    case kServicePeriodField:
      EditField(program, FieldRow(field), kFieldValueColumn, program.state.servicePeriod,
                kServicePeriodWidth, ROLE_WINDOW_EDIT, ROLE_WINDOW_VALUE, key);
      break;
    case kDestinationField:
      EditChoice(program, FieldRow(field), 38, program.settings.printDestination, kPrintToChoices,
                 key);
      // A new destination may bring in the other stored name, so the row is drawn again.
      ShowFileName(program);
      break;
    case kFileNameField: {
      std::string& name = FileNameOf(program.settings);
      EditField(program, FieldRow(field), kFieldValueColumn, name, kFileNameWidth, ROLE_WINDOW_EDIT,
                ROLE_WINDOW_VALUE, key);
      // Runs after each edit, so the stored name carries the destination's extension whatever was
      // typed: "bill.txt" becomes BILL.PDF for the PDF destination and BILL.PRN otherwise.
      NormaliseFileName(name, program.settings.printDestination == PRINT_TO_PDF
                                  ? kPdfExtension
                                  : kDefaultExtension);
      ShowFileName(program);
      break;
    }
    default: {
      std::string& text = program.state.leftMarginText;
      text = PlainNumberText(std::int32_t{program.settings.leftMargin});
      EditField(program, FieldRow(field), kFieldValueColumn, text, kMarginWidth, ROLE_WINDOW_EDIT,
                ROLE_WINDOW_VALUE, key, CommasFormGroups);
      program.settings.leftMargin = NearestInt16(NumericValueWithGrouping(text));
      break;
    }
  }
}

bool ClosesMenu(KeyCode key) {
  return key == KEY_ESCAPE || key == KEY_F10 || key == KEY_FIELD_CANCEL;
}

// Within code page 437, as DOS upper-cases a file name.
std::string UpperCasedInCp437(std::string text) {
  for (char& c : text) c = static_cast<char>(Cp437ToUpper(static_cast<std::uint8_t>(c)));
  return text;
}

}  // namespace

// Returns the file name in force at the last F2 whose destination writes a file, or an empty
// string without one. The name is copied right after the print, since later edits in the menu can
// change it or switch the destination.
std::string ShowPrintMenu(Program& program) {
  std::string written;
  RecalculateBill(program);
  // The rows are read before DrawMenu draws on the screen; assign first gives each one its full
  // width in blanks.
  for (int row = PANEL_FIRST_ROW; row <= PANEL_LAST_ROW; ++row) {
    std::string& captured = program.state.capturedRows[static_cast<std::size_t>(row)];
    captured.assign(kCapturedWidth, ' ');
    ReadScreenText(program.video(), row, PANEL_FIRST_COLUMN, captured);
  }
  DrawMenu(program);

  KeyCode& key = program.state.lastKey;
  std::int16_t field = kServicePeriodField;
  EditMenuField(program, field);
  while (!ClosesMenu(key)) {
    if (key == KEY_F1) {
      ShowHelp(program);
    } else if (key == KEY_F2) {
      PrintReport(program);
      if (WritesAFile(program.settings.printDestination)) written = FileNameOf(program.settings);
    } else {
      // Up steps back and other keys step forward, while F1 and F2 leave the pointer on the same
      // field.
      WrapStep(kServicePeriodField, kMarginField, field, key == KEY_UP ? -1 : 1);
    }
    // The loop condition has already ruled out Escape, so here it was left in the shared key by
    // ShowHelp or PrintReport, and it closes the menu too.
    if (key == KEY_ESCAPE) break;
    ClearPointers(program);
    // Without a file to write, the step goes past the file name: Down from field 2 lands on 3 and
    // goes on to 4, Up from 4 goes on to 2.
    if (field == kFileNameField && !WritesAFile(program.settings.printDestination)) {
      field = key == KEY_UP ? kDestinationField : kMarginField;
    }
    EditMenuField(program, field);
  }

  SetColourRole(program, ROLE_MAIN_TEXT);
  RecalculateBill(program);
  return written;
}

// Drops forbidden and control characters, cuts at the first dot, shortens the last path part to 8
// characters and adds the extension. With PRN as the default, "my report.final.txt" becomes
// MYREPORT.PRN and an empty name TEMP.PRN.
void NormaliseFileName(std::string& name, std::string_view defaultExtension) {
  std::string cleaned;
  for (const char c : name) {
    if (kRemovedFromFileNames.find(c) == std::string_view::npos && !IsControlCharacter(c)) {
      cleaned += c;
    }
  }

  // The default may come with its dot: ".PRN" gives PRN.
  if (const std::size_t dot = defaultExtension.find('.'); dot != std::string_view::npos) {
    defaultExtension.remove_prefix(dot + 1);
  }

  std::string base = cleaned;
  std::string extension;
  if (const std::size_t dot = cleaned.find('.'); dot != std::string::npos) {
    base = cleaned.substr(0, dot);
    extension = cleaned.substr(dot + 1);
  }

  // Directories do not count towards the 8 characters: in "C:\bills\quarterly" the last part
  // starts at 9, and its 9 characters are cut to "quarterl".
  const std::size_t separator = base.find_last_of("\\/:");
  const std::size_t partStart = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t partLength = base.size() - partStart;
  if (partLength == 0) {
    base += "TEMP";
  } else if (partLength > 8) {
    base.resize(partStart + 8);
  }

  // A default extension replaces the typed one; without a default the typed one stays, and a name
  // with neither ends in a bare dot.
  if (!defaultExtension.empty()) extension = WithoutOuterBlanks(defaultExtension);
  name = UpperCasedInCp437(base + "." + extension);
}

}  // namespace torve
