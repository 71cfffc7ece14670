/*
 * Runs the worksheet as an endless round: the last key is carried out as a command, then the cycle
 * steps to a field and edits it, which yields the next key. The two halves share lastKey and
 * currentField in the program's state. Commands that return to the same field move currentField
 * back by one, since the cycle steps before it edits. Run-time errors from either half go to the
 * error screen, and the round resumes at the field cycle unless that screen ends the program.
 */
#include "app/main_loop.h"

#include <new>

#include "app/error_screen.h"
#include "app/quit_screen.h"
#include "billing/average_cost_table.h"
#include "billing/recalculate.h"
#include "chart/chart_window.h"
#include "comparison/comparison_window.h"
#include "help/help_pages.h"
#include "options/defaults_file.h"
#include "options/options_screen.h"
#include "platform/runtime_error.h"
#include "print/print_menu.h"
#include "screen/numeric_value.h"
#include "state/constants.h"
#include "state/wrap_step.h"
#include "ui/colour_roles.h"
#include "ui/field_editor.h"
#include "ui/field_numbers.h"
#include "ui/main_screen.h"
#include "ui/note_line.h"
#include "ui/rate_chooser.h"
#include "ui/worksheet_layout.h"
#include "whatif/whatif_window.h"

namespace torve {

namespace {

constexpr std::string_view kDefaultsSavedText = "Defaults saved in ";
constexpr std::string_view kTableWrittenText = "Average-cost table written to ";
constexpr std::string_view kReportWrittenText = "Report written to ";

// Gives the number of the last field in the cycle. The hours field belongs to it only while the
// rate is HLF, so ask again after the rate may have changed.
std::int16_t FieldCount(const Program& program) {
  return program.inputs.selectedRate == RATE_HLF ? FIELD_HOURS_IN_MONTH : FIELD_TAX_PERCENT;
}

// Sets the field back by one, so that the cycle's forward step returns to it.
void StepBack(Program& program) {
  WrapStep(FIELD_CUSTOMER_NAME, FieldCount(program), program.state.currentField, -1);
}

void Dispatch(Program& program) {
  switch (program.state.lastKey) {
    case KEY_F1:
      ShowHelp(program);
      break;
    case KEY_F2:
      // An empty name means there is no report to announce, so the note is left out.
      if (const std::string written = ShowPrintMenu(program); !written.empty()) {
        ShowFileWrittenNote(program, kReportWrittenText, written);
      }
      StepBack(program);
      break;
    case KEY_F9:
      ShowChartWindow(program);
      StepBack(program);
      break;
    case KEY_F5:
      WriteDefaults(program);
      ShowFileWrittenNote(program, kDefaultsSavedText, DEFAULTS_FILE_NAME);
      break;
    case KEY_F6:
      ToggleCalcMethod(program);
      break;
    case KEY_F8:
      ShowOptionsScreen(program);
      break;
    case KEY_F10:
      ShowQuitScreen(program);  // ends the program
      break;
    case KEY_CTRL_F4:
      ExportAverageCostTable(program);
      // The screen and the bill are drawn anew before the note, so that they do not cover it.
      DrawMainScreen(program);
      RecalculateBill(program);
      ShowFileWrittenNote(program, kTableWrittenText,
                          AverageCostTableName(program.inputs.billingDemandKw));
      break;
    case KEY_F7:
      ShowComparisonWindow(program);
      StepBack(program);
      break;
    case KEY_F4:
      ShowWhatIfWindow(program);
      StepBack(program);
      break;
    case KEY_F3:
    case KEY_FIELD_CANCEL:
      StepBack(program);
      break;
    // Keys without a command, KEY_UP among them, come here after an edit: the bill is worked out
    // from the new inputs, and without a StepBack the cycle moves on.
    default:
      RecalculateBill(program);
      break;
  }
}

// A number field takes only a text whose commas group its digits, so that the
// bill is of the number the field shows.
void EditText(Program& program, std::int16_t field, std::string& text) {
  const WorksheetField& layout = WorksheetFieldOf(field);
  EditField(program, static_cast<std::int16_t>(layout.row), FIELD_VALUE_COLUMN, text, layout.width,
            ROLE_EDIT, ROLE_FIELD, program.state.lastKey,
            field == FIELD_CUSTOMER_NAME ? nullptr : CommasFormGroups);
}

// Edits the current field and converts its text into its number. A text too
// large for its number raises the overflow error; the number keeps its value.
void EditCurrentField(Program& program) {
  // The number is taken only after the editor returns, and the bill waits for the next Dispatch;
  // the rate chooser alone is handed a way to recalculate by itself.
  BillInputs& inputs = program.inputs;
  WorkingState& state = program.state;
  switch (state.currentField) {
    case FIELD_CUSTOMER_NAME:
      EditText(program, FIELD_CUSTOMER_NAME, inputs.customerName);
      break;
    case FIELD_BILLING_DEMAND:
      EditText(program, FIELD_BILLING_DEMAND, inputs.billingDemandText);
      TakeFieldNumber(inputs, FIELD_BILLING_DEMAND);
      break;
    case FIELD_RATE:
      // The chooser starts the names one column after the column it is given.
      ChooseRate(program, static_cast<std::int16_t>(WorksheetFieldOf(FIELD_RATE).row),
                 FIELD_VALUE_COLUMN - 1, inputs.selectedRate, state.minAllowedRate,
                 state.maxAllowedRate, state.rateNames, state.lastKey,
                 [&program] { RecalculateBill(program); });
      break;
    case FIELD_ENERGY:
      EditText(program, FIELD_ENERGY, inputs.energyText);
      TakeFieldNumber(inputs, FIELD_ENERGY);
      break;
    case FIELD_EXCESS_REACTIVE:
      EditText(program, FIELD_EXCESS_REACTIVE, inputs.excessReactiveText);
      TakeFieldNumber(inputs, FIELD_EXCESS_REACTIVE);
      break;
    case FIELD_TAX_PERCENT:
      EditText(program, FIELD_TAX_PERCENT, inputs.taxPercentText);
      TakeFieldNumber(inputs, FIELD_TAX_PERCENT);
      break;
    case FIELD_HOURS_IN_MONTH:
      EditText(program, FIELD_HOURS_IN_MONTH, inputs.hoursInMonthText);
      TakeFieldNumber(inputs, FIELD_HOURS_IN_MONTH);
      break;
    default:
      break;
  }
}

void RunFieldCycle(Program& program) {
  DrawKeyBar(program);
  // Only KEY_UP goes backwards. After a StepBack the forward step cancels it: from field 3 back to
  // 2, then on to 3 again.
  const std::int16_t step = program.state.lastKey == KEY_UP ? -1 : 1;
  WrapStep(FIELD_CUSTOMER_NAME, FieldCount(program), program.state.currentField, step);
  EditCurrentField(program);
}

}  // namespace

void ToggleCalcMethod(Program& program) {
  if (!MinimumBillOn(program.state) && program.inputs.selectedRate != RATE_HLF) {
    std::int16_t& method = program.settings.calcMethod;
    const std::int16_t before = method;
    // Set before the recalculation, so that the bill is made by the new method; a value other than
    // METHOD_STANDARD turns into METHOD_STANDARD.
    method = before == METHOD_STANDARD ? METHOD_SHORTCUT : METHOD_STANDARD;
    try {
      RecalculateBill(program);
    } catch (const RuntimeError&) {
      // A bill the other method cannot give leaves the method as it was.
      method = before;
      // Passed on so that the main loop's handler shows the error; the StepBack below is then
      // skipped.
      throw;
    }
  }
  StepBack(program);
}

void RunMainLoop(Program& program) {
  bool resumeAtFieldCycle = false;
  for (;;) {
    try {
      // After an error lastKey may still hold the command that failed, and dispatching it again
      // could repeat the error; the field cycle gets a new key first.
      if (!resumeAtFieldCycle) {
        SetColourRole(program, ROLE_MAIN_TEXT);
        const KeyCode key = program.state.lastKey;
        // These three commands run without the key bar, which RunFieldCycle draws again.
        if (key == KEY_F1 || key == KEY_F2 || key == KEY_F8) HideKeyBar(program);
        Dispatch(program);
      }
      resumeAtFieldCycle = false;
      RunFieldCycle(program);
    } catch (const RuntimeError& error) {
      // A ProgramEnd thrown from in here leaves the loop, as an exception from a handler is not
      // caught by the handlers beside it.
      HandleRuntimeError(program, error.number(), error.file());
      resumeAtFieldCycle = true;
    } catch (const std::bad_alloc&) {
      // A lack of memory is run-time error 7, which the error screen ends on.
      HandleRuntimeError(program, kErrorOutOfMemory);
      resumeAtFieldCycle = true;
    }
  }
}

}  // namespace torve
