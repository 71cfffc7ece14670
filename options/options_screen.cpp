#include "options/options_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "billing/recalculate.h"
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

constexpr std::string_view SCREEN_TITLE = "OPTIONS SCREEN";
constexpr std::string_view KEY_NAMES = "F5:                         ESC:";
constexpr std::string_view SAVE_TEXT = "SAVE THESE DEFAULTS";
constexpr std::string_view QUIT_TEXT = "QUIT";
constexpr std::string_view FUEL_RATE_UNIT = "$/kWh";
constexpr std::string_view FIELD_LABELS[] = {
    "Calculation Method:",      "Monitor Type:",        "Fuel Cost Recovery Name:",
    "Fuel Cost Recovery Rate:", "Printer Device Name:", "Printing Left Margin:",
    "Customer's Name:",
};

constexpr std::string_view CALC_METHOD_CHOICES = "^^STANDARD^   ^SHORTCUT^";
constexpr std::string_view MONITOR_TYPE_CHOICES = "^^COLOR^    ^MONOCHROME^";
constexpr std::string_view PRINTER_PORT_CHOICES = "^^LPT1^   ^LPT2^   ^LPT3^";

constexpr std::int16_t CALC_METHOD_FIELD = 1;
constexpr std::int16_t MONITOR_TYPE_FIELD = 2;
constexpr std::int16_t FUEL_NAME_FIELD = 3;
constexpr std::int16_t FUEL_RATE_FIELD = 4;
constexpr std::int16_t PRINTER_PORT_FIELD = 5;
constexpr std::int16_t LEFT_MARGIN_FIELD = 6;
constexpr std::int16_t CUSTOMER_NAME_FIELD = 7;

constexpr int LABEL_COLUMN = 16;
constexpr int POINTER_COLUMN = 14;
constexpr int CHOICE_COLUMN = 42;
constexpr int VALUE_COLUMN = 43;
constexpr std::int16_t LEFT_MARGIN_WIDTH = 3;

constexpr char POINTER = 16;

// The main screen's bottom border, which the window's top edge covers.
constexpr int BORDER_ROW = 9;
constexpr char BORDER_LEFT = static_cast<char>(200);
constexpr char BORDER_LINE = static_cast<char>(205);
constexpr char BORDER_JOIN = static_cast<char>(202);
constexpr char BORDER_RIGHT = static_cast<char>(188);
constexpr std::size_t BORDER_LEFT_RUN = 28;
constexpr std::size_t BORDER_RIGHT_RUN = 47;
constexpr std::size_t ROW_10_BLANKS = 68;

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
  mantissa.resize(std::min(mantissa.size(), width > tail.size() ? width - tail.size() : 1));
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
  std::int16_t pendingMonitorType = 0;
  std::int16_t field = CALC_METHOD_FIELD;
  std::string fuelRateText;

  void Open() {
    ProgramSettings& settings = program.settings;
    // Taken before the list brings the stored value into range: a stored 0
    // is shown as COLOR and so changes the palette, which must then reach
    // the whole main screen, not only what the closing redraws.
    entryMonitorType = settings.monitorType;
    DrawWindow(program, 14, 10, 67, 21);
    DrawChoices(program, FieldRow(MONITOR_TYPE_FIELD), CHOICE_COLUMN, settings.monitorType,
                MONITOR_TYPE_CHOICES);
    DrawChoices(program, FieldRow(PRINTER_PORT_FIELD), CHOICE_COLUMN, settings.printerPort,
                PRINTER_PORT_CHOICES);
    pendingMonitorType = settings.monitorType;

    SetColourRole(program, ROLE_WINDOW_TEXT);
    program.console().WriteAt(10, 34, SCREEN_TITLE);
    SetColourRole(program, ROLE_WINDOW_EMPHASIS);
    program.console().WriteAt(21, 22, KEY_NAMES);
    SetColourRole(program, ROLE_WINDOW_TEXT);
    program.console().WriteAt(FieldRow(CALC_METHOD_FIELD), POINTER_COLUMN, std::string(1, POINTER));
    for (std::int16_t f = CALC_METHOD_FIELD; f <= CUSTOMER_NAME_FIELD; ++f) {
      program.console().WriteAt(FieldRow(f), LABEL_COLUMN, FIELD_LABELS[f - 1]);
    }
    program.console().WriteAt(FieldRow(FUEL_RATE_FIELD), 51, FUEL_RATE_UNIT);
    program.console().WriteAt(21, 26, SAVE_TEXT);
    program.console().WriteAt(21, 55, QUIT_TEXT);

    SetColourRole(program, ROLE_WINDOW_VALUE);
    program.console().WriteAt(FieldRow(FUEL_NAME_FIELD), VALUE_COLUMN, settings.fcrName);
    program.console().WriteAt(FieldRow(FUEL_RATE_FIELD), VALUE_COLUMN,
                              FuelRateText(settings.fcrRate));
    program.console().WriteAt(FieldRow(LEFT_MARGIN_FIELD), VALUE_COLUMN,
                              LeftMarginText(settings.leftMargin));
    program.console().WriteAt(FieldRow(CUSTOMER_NAME_FIELD), VALUE_COLUMN,
                              program.inputs.customerName);
  }

  void ShowPointer() {
    SetColourRole(program, ROLE_WINDOW_VALUE);
    for (std::int16_t f = CALC_METHOD_FIELD; f <= CUSTOMER_NAME_FIELD; ++f) {
      program.console().WriteAt(FieldRow(f), POINTER_COLUMN,
                                std::string(1, f == field ? POINTER : ' '));
    }
  }

  void EditText(std::string& text, std::int16_t width) {
    EditField(program, static_cast<std::int16_t>(FieldRow(field)), VALUE_COLUMN, text, width,
              ROLE_WINDOW_EDIT, ROLE_WINDOW_VALUE, program.state.lastKey);
  }

  void EditChoiceField(std::int16_t& current, std::string_view choices) {
    EditChoice(program, static_cast<std::int16_t>(FieldRow(field)), CHOICE_COLUMN, current, choices,
               program.state.lastKey);
  }

  void EditCurrentField() {
    ProgramSettings& settings = program.settings;
    switch (field) {
      case CALC_METHOD_FIELD: {
        std::int16_t method = settings.calcMethod;
        EditChoiceField(method, CALC_METHOD_CHOICES);
        if (method == METHOD_STANDARD || method == METHOD_SHORTCUT) settings.calcMethod = method;
        break;
      }
      case MONITOR_TYPE_FIELD:
        EditChoiceField(pendingMonitorType, MONITOR_TYPE_CHOICES);
        break;
      case FUEL_NAME_FIELD:
        EditText(settings.fcrName, static_cast<std::int16_t>(FCR_NAME_LENGTH));
        break;
      case FUEL_RATE_FIELD:
        fuelRateText = FuelRateText(settings.fcrRate);
        EditText(fuelRateText, FUEL_RATE_WIDTH);
        settings.fcrRate = NumericValueWithGrouping(fuelRateText);
        break;
      case PRINTER_PORT_FIELD:
        EditChoiceField(settings.printerPort, PRINTER_PORT_CHOICES);
        if (!IsPrinterPort(settings.printerPort)) settings.printerPort = PRINT_TO_LPT1;
        break;
      case LEFT_MARGIN_FIELD: {
        std::string& text = program.state.leftMarginText;
        text = LeftMarginText(settings.leftMargin);
        EditText(text, LEFT_MARGIN_WIDTH);
        settings.leftMargin = NearestInt16(NumericValueWithGrouping(text));
        break;
      }
      default:
        EditText(program.inputs.customerName, WorksheetFieldOf(FIELD_CUSTOMER_NAME).width);
        break;
    }
  }

  static bool Closes(KeyCode key) {
    return key == KEY_ESCAPE || key == KEY_F10 || key == KEY_FIELD_CANCEL;
  }

  void RunFieldCycle() {
    const KeyCode& key = program.state.lastKey;
    field = CALC_METHOD_FIELD;
    EditCurrentField();
    while (!Closes(key)) {
      if (key == KEY_F1) {
        ShowHelp(program);
      } else if (key == KEY_F5) {
        program.settings.monitorType = pendingMonitorType;
        WriteDefaults(program);
        return;
      } else {
        WrapStep(CALC_METHOD_FIELD, CUSTOMER_NAME_FIELD, field, key == KEY_UP ? -1 : 1);
      }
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
    std::string border(1, BORDER_LEFT);
    border.append(BORDER_LEFT_RUN, BORDER_LINE);
    border += BORDER_JOIN;
    border.append(BORDER_RIGHT_RUN, BORDER_LINE);
    border += BORDER_RIGHT;
    program.console().WriteAt(BORDER_ROW, 2, border);
    SetColourRole(program, ROLE_MAIN_TEXT);
    program.console().WriteAt(10, 1, std::string(ROW_10_BLANKS, ' '));
    SetColourRole(program, ROLE_FIELD);
    const WorksheetField& name = WorksheetFieldOf(FIELD_CUSTOMER_NAME);
    program.console().WriteAt(
        name.row, FIELD_VALUE_COLUMN,
        PadWithBlanks(program.inputs.customerName, static_cast<std::size_t>(name.width)));
    // Blanked to its full width, so a shorter new name leaves nothing of the old.
    program.console().WriteAt(FUEL_NAME_ROW, FUEL_NAME_COLUMN,
                              PadWithBlanks(settings.fcrName, FCR_NAME_LENGTH));

    if (pendingMonitorType == MONITOR_COLOUR || pendingMonitorType == MONITOR_MONOCHROME) {
      settings.monitorType = pendingMonitorType;
    }
    SetColourRole(program, ROLE_MAIN_TEXT);
    if (settings.monitorType != entryMonitorType) {
      program.console().Clear();
      DrawMainScreen(program);
    }
    settings.printDestination = settings.printerPort;
    RecalculateBill(program);
  }
};

}  // namespace

void ShowOptionsScreen(Program& program) {
  OptionsScreen screen(program);
  screen.Open();
  screen.RunFieldCycle();
  screen.Close();
}

}  // namespace torve
