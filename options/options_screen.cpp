/*
 * Shows a window of seven settings over the main screen, lets the user edit them one at a time,
 * then repairs the screen and recalculates the bill. One OptionsScreen object lives for the length
 * of a visit: Open draws the window, RunFieldCycle alternates between editing a field and acting
 * on the key that ended the edit, and Close puts the main screen back. Edits go straight into the
 * Program, except the monitor type, which is held back until F5 or Close. Esc therefore undoes
 * nothing; F5 differs in also writing the defaults file.
 */
#include "options/options_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "billing/recalculate.h"
#include "engine/common_charges.h"
#include "help/help_pages.h"
#include "options/defaults_file.h"
#include "screen/number_text.h"
#include "screen/numeric_value.h"
#include "screen/text_utils.h"
#include "state/constants.h"
#include "state/wrap_step.h"
#include "ui/choice_list.h"
#include "ui/colour_roles.h"
#include "ui/field_editor.h"
#include "ui/framed_window.h"
#include "ui/main_screen.h"
#include "ui/worksheet_layout.h"

namespace torve {

namespace {

constexpr std::string_view kScreenTitle = "OPTIONS SCREEN";

// A typed fuel rate is taken only where its commas group the digits and it
// is a rate the bill allows (never below 0); else the field stays in edit.
bool TakesFuelRate(std::string_view text) {
  return CommasFormGroups(text) && IsAllowedFuelRate(NumericValueWithGrouping(text));
}
constexpr std::string_view kKeyNames = "F5:                         ESC:";
constexpr std::string_view kSaveText = "SAVE THESE DEFAULTS";
constexpr std::string_view kQuitText = "QUIT";
constexpr std::string_view kFuelRateUnit = "$/kWh";
constexpr std::string_view kFieldLabels[] = {
    "Calculation Method:",      "Monitor Type:",        "Fuel Cost Recovery Name:",
    "Fuel Cost Recovery Rate:", "Printer Device Name:", "Printing Left Margin:",
    "Customer's Name:",
};

constexpr std::string_view kCalcMethodChoices = "^^STANDARD^   ^SHORTCUT^";
constexpr std::string_view kMonitorTypeChoices = "^^COLOR^    ^MONOCHROME^";
constexpr std::string_view kPrinterPortChoices = "^^LPT1^   ^LPT2^   ^LPT3^";

// These numbers run from 1 to 7 without a gap because they also give the screen row, the index
// into kFieldLabels (field - 1) and the limits of the loops and of WrapStep. A new field needs a
// label in the same position.
constexpr std::int16_t kCalcMethodField = 1;
constexpr std::int16_t kMonitorTypeField = 2;
constexpr std::int16_t kFuelNameField = 3;
constexpr std::int16_t kFuelRateField = 4;
constexpr std::int16_t kPrinterPortField = 5;
constexpr std::int16_t kLeftMarginField = 6;
constexpr std::int16_t kCustomerNameField = 7;

constexpr int kLabelColumn = 16;
constexpr int kPointerColumn = 14;
constexpr int kChoiceColumn = 42;
constexpr int kValueColumn = 43;
constexpr std::int16_t kLeftMarginWidth = 3;

constexpr char kPointer = 16;

// The main screen's bottom border, which the window's top edge covers.
constexpr int kBorderRow = 9;
constexpr char kBorderLeft = static_cast<char>(200);
constexpr char kBorderLine = static_cast<char>(205);
constexpr char kBorderJoin = static_cast<char>(202);
constexpr char kBorderRight = static_cast<char>(188);
// With the two ends and the join, the runs make 28 + 47 + 3 = 78 cells. Written from column 2, the
// border ends at column 79, with the join at column 31.
constexpr std::size_t kBorderLeftRun = 28;
constexpr std::size_t kBorderRightRun = 47;
constexpr std::size_t kRow10Blanks = 68;

// Fields 1 to 7 take rows 13 to 19, which leaves row 21 for the key names.
int FieldRow(std::int16_t field) {
  return 12 + field;
}

// The fuel rate as its field shows it. A rate whose text needs an exponent
// gives up mantissa digits rather than its exponent, so that the field's cut
// to seven characters never changes the rate's magnitude.
std::string FuelRateText(double rate) {
  std::string text = PlainNumberText(rate);
  const std::size_t exponent = text.find_first_of("DE");
  const std::size_t width = static_cast<std::size_t>(FUEL_RATE_WIDTH);
  if (exponent == std::string::npos || text.size() <= width) return text;
  const std::string tail = text.substr(exponent);
  std::string mantissa = text.substr(0, exponent);
  // For a text of "1.234567E-05" the tail "E-05" takes four of the seven places, so the mantissa
  // is cut to "1.2" and the result is "1.2E-05". At least one mantissa character stays, however
  // long the tail.
  mantissa.resize(std::min(mantissa.size(), width > tail.size() ? width - tail.size() : 1));
  // A cut just after the point would leave it dangling: with the tail "E-105" the mantissa is
  // "1.", which becomes "1" and gives "1E-105".
  if (mantissa.size() > 1 && mantissa.back() == '.') mantissa.pop_back();
  return mantissa + tail;
}

std::string LeftMarginText(std::int16_t margin) {
  return PlainNumberText(std::int32_t{margin});
}

// The screen's own state; everything else it changes lives in the program.
struct OptionsScreen {
  explicit OptionsScreen(Program& screenProgram) : program(screenProgram) {}

  Program& program;
  std::int16_t entryMonitorType = 0;
  // The monitor type as edited. It reaches the settings only on F5 or in Close.
  std::int16_t pendingMonitorType = 0;
  std::int16_t field = kCalcMethodField;
  std::string fuelRateText;

  void Open() {
    ProgramSettings& settings = program.settings;
    // Taken before the list brings the stored value into range: a stored 0
    // is shown as COLOR and so changes the palette, which must then reach
    // the whole main screen, not only what the closing redraws.
    entryMonitorType = settings.monitorType;
    DrawWindow(program, 14, 10, 67, 21);
    // The list for the calculation method is not drawn here, since RunFieldCycle begins by editing
    // that field.
    DrawChoices(program, FieldRow(kMonitorTypeField), kChoiceColumn, settings.monitorType,
                kMonitorTypeChoices);
    DrawChoices(program, FieldRow(kPrinterPortField), kChoiceColumn, settings.printerPort,
                kPrinterPortChoices);
    // Copied after DrawChoices, so that editing starts from the value brought into range and not
    // from the raw stored one.
    pendingMonitorType = settings.monitorType;

    SetColourRole(program, ROLE_WINDOW_TEXT);
    program.console().WriteAt(10, 34, kScreenTitle);
    SetColourRole(program, ROLE_WINDOW_EMPHASIS);
    program.console().WriteAt(21, 22, kKeyNames);
    SetColourRole(program, ROLE_WINDOW_TEXT);
    // RunFieldCycle edits the first field without calling ShowPointer, so its pointer has to be
    // drawn here.
    program.console().WriteAt(FieldRow(kCalcMethodField), kPointerColumn, std::string(1, kPointer));
    for (std::int16_t f = kCalcMethodField; f <= kCustomerNameField; ++f) {
      program.console().WriteAt(FieldRow(f), kLabelColumn, kFieldLabels[f - 1]);
    }
    program.console().WriteAt(FieldRow(kFuelRateField), 51, kFuelRateUnit);
    // Fills the blanks that kKeyNames leaves between its two keys, so it must be written after
    // that line, whose blanks would otherwise wipe it out.
    program.console().WriteAt(21, 26, kSaveText);
    program.console().WriteAt(21, 55, kQuitText);

    SetColourRole(program, ROLE_WINDOW_VALUE);
    program.console().WriteAt(FieldRow(kFuelNameField), kValueColumn, settings.fcrName);
    program.console().WriteAt(FieldRow(kFuelRateField), kValueColumn,
                              FuelRateText(settings.fcrRate));
    program.console().WriteAt(FieldRow(kLeftMarginField), kValueColumn,
                              LeftMarginText(settings.leftMargin));
    program.console().WriteAt(FieldRow(kCustomerNameField), kValueColumn,
                              program.inputs.customerName);
  }

  // Writes all seven pointer cells, blanking those of the other fields, so no caller has to
  // remember where the pointer stood before.
  void ShowPointer() {
    SetColourRole(program, ROLE_WINDOW_VALUE);
    for (std::int16_t f = kCalcMethodField; f <= kCustomerNameField; ++f) {
      program.console().WriteAt(FieldRow(f), kPointerColumn,
                                std::string(1, f == field ? kPointer : ' '));
    }
  }

  // Edits on the current field's row. The key that ends the edit is left in program.state.lastKey,
  // where RunFieldCycle looks for it.
  void EditText(std::string& text, std::int16_t width, TextCheck takes = nullptr) {
    EditField(program, static_cast<std::int16_t>(FieldRow(field)), kValueColumn, text, width,
              ROLE_WINDOW_EDIT, ROLE_WINDOW_VALUE, program.state.lastKey, takes);
  }

  void EditChoiceField(std::int16_t& current, std::string_view choices) {
    EditChoice(program, static_cast<std::int16_t>(FieldRow(field)), kChoiceColumn, current, choices,
               program.state.lastKey);
  }

  void EditCurrentField() {
    ProgramSettings& settings = program.settings;
    switch (field) {
      case kCalcMethodField: {
        // Edited as a copy, so that a result that is neither method leaves the setting as it was.
        // The printer port below is edited in place and falls back to LPT1 instead.
        std::int16_t method = settings.calcMethod;
        EditChoiceField(method, kCalcMethodChoices);
        if (method == METHOD_STANDARD || method == METHOD_SHORTCUT) settings.calcMethod = method;
        break;
      }
      case kMonitorTypeField:
        EditChoiceField(pendingMonitorType, kMonitorTypeChoices);
        break;
      case kFuelNameField:
        EditText(settings.fcrName, static_cast<std::int16_t>(FCR_NAME_LENGTH));
        break;
      case kFuelRateField:
        fuelRateText = FuelRateText(settings.fcrRate);
        EditText(fuelRateText, FUEL_RATE_WIDTH, TakesFuelRate);
        settings.fcrRate = NumericValueWithGrouping(fuelRateText);
        break;
      case kPrinterPortField:
        EditChoiceField(settings.printerPort, kPrinterPortChoices);
        if (!IsPrinterPort(settings.printerPort)) settings.printerPort = PRINT_TO_LPT1;
        break;
      case kLeftMarginField: {
        std::string& text = program.state.leftMarginText;
        text = LeftMarginText(settings.leftMargin);
        EditText(text, kLeftMarginWidth, CommasFormGroups);
        settings.leftMargin = NearestInt16(NumericValueWithGrouping(text));
        break;
      }
      default:
        // The same width to which ParseStoredDefaults cuts a name read from the defaults file.
        EditText(program.inputs.customerName, WorksheetFieldOf(FIELD_CUSTOMER_NAME).width);
        break;
    }
  }

  static bool Closes(KeyCode key) {
    return key == KEY_ESCAPE || key == KEY_F10 || key == KEY_FIELD_CANCEL;
  }

  void RunFieldCycle() {
    // A reference, not a copy: each edit changes lastKey, and the loop must see the new key to
    // end.
    const KeyCode& key = program.state.lastKey;
    field = kCalcMethodField;
    EditCurrentField();
    while (!Closes(key)) {
      if (key == KEY_F1) {
        ShowHelp(program);
      } else if (key == KEY_F5) {
        // Must come before WriteDefaults, which takes the monitor type from the settings. The fuel
        // name and rate are not part of the text it writes, so F5 keeps them in the program only.
        program.settings.monitorType = pendingMonitorType;
        WriteDefaults(program);
        return;
      } else {
        // Up goes back one field; a key not handled above goes forward one. After F1 the field
        // stays the same and is edited again.
        WrapStep(kCalcMethodField, kCustomerNameField, field, key == KEY_UP ? -1 : 1);
      }
      // The loop condition has already ruled out Esc, so this holds only when ShowHelp leaves Esc
      // as the last key. The window then closes without another edit.
      if (key == KEY_ESCAPE) return;
      ShowPointer();
      EditCurrentField();
    }
  }

  // The window saved nothing: mend the main screen around it, or redraw it
  // all when the palette has changed, and redraw the bill.
  void Close() {
    ProgramSettings& settings = program.settings;
    SetColourRole(program, ROLE_FIELD);
    std::string border(1, kBorderLeft);
    border.append(kBorderLeftRun, kBorderLine);
    border += kBorderJoin;
    border.append(kBorderRightRun, kBorderLine);
    border += kBorderRight;
    program.console().WriteAt(kBorderRow, 2, border);
    SetColourRole(program, ROLE_MAIN_TEXT);
    program.console().WriteAt(10, 1, std::string(kRow10Blanks, ' '));
    SetColourRole(program, ROLE_FIELD);
    const WorksheetField& name = WorksheetFieldOf(FIELD_CUSTOMER_NAME);
    program.console().WriteAt(
        name.row, FIELD_VALUE_COLUMN,
        PadWithBlanks(program.inputs.customerName, static_cast<std::size_t>(name.width)));
    // Blanked to its full width, so a shorter new name leaves nothing of the old.
    program.console().WriteAt(FUEL_NAME_ROW, FUEL_NAME_COLUMN,
                              PadWithBlanks(settings.fcrName, FCR_NAME_LENGTH));

    // Takes the choice on the exits that did not go through F5; after F5 it assigns the same value
    // again.
    if (pendingMonitorType == MONITOR_COLOUR || pendingMonitorType == MONITOR_MONOCHROME) {
      settings.monitorType = pendingMonitorType;
    }
    SetColourRole(program, ROLE_MAIN_TEXT);
    // Compared with the value before Open, so a correction made by the list counts as a change as
    // much as one made by the user.
    if (settings.monitorType != entryMonitorType) {
      program.console().Clear();
      DrawMainScreen(program);
    }
    // Printing follows the chosen port from here on, whether or not the defaults were saved.
    settings.printDestination = settings.printerPort;
    // Comes last, when the method, the fuel rate and the monitor type are settled and any full
    // redraw is done.
    RecalculateBill(program);
  }
};

}  // namespace

// Close runs after F5 as well as after Esc, and relies on the monitor types that Open recorded.
void ShowOptionsScreen(Program& program) {
  OptionsScreen screen(program);
  screen.Open();
  screen.RunFieldCycle();
  screen.Close();
}

}  // namespace torve
