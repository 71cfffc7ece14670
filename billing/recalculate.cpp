#include "billing/recalculate.h"

#include <cmath>
#include <string>
#include <string_view>

#include "billing/average_cost.h"
#include "billing/hours_in_month_panel.h"
#include "billing/minimum_bill_panel.h"
#include "billing/shortcut_panel.h"
#include "billing/standard_panel.h"
#include "engine/bill_engine.h"
#include "engine/rate_eligibility.h"
#include "screen/direct_video.h"
#include "screen/number_text.h"
#include "screen/text_utils.h"
#include "state/constants.h"
#include "ui/colour_roles.h"
#include "ui/worksheet_layout.h"

namespace torve {

namespace {

// The cells a normalised demand's text is written over (two past its field).
constexpr std::size_t kDemandShownWidth = 8;

constexpr int kHoursBlanksColumn = 59;
constexpr int kHoursUseColumn = 55;
constexpr std::size_t kHoursUseWidth = 10;

constexpr std::string_view kHoursUseLabel = "Hours Use:     ";
// From the end of the widest hours text to the end of the hours-use cell, so
// that nothing of an hours use the main screen drew stays behind it.
constexpr std::string_view kHoursInMonthBlanks = "      ";
constexpr std::string_view kHoursUseTooHigh = " Too High";
constexpr float kHoursUseShownBelow = 3000;

void WriteFieldValue(Program& program, std::int16_t field, std::string_view text) {
  program.console().WriteAt(WorksheetFieldOf(field).row, FIELD_VALUE_COLUMN, text);
}

// A normalised hours in month's text over the whole field.
std::string HoursInMonthShown(const BillInputs& normalised) {
  return PadWithBlanks(normalised.hoursInMonthText,
                       static_cast<std::size_t>(WorksheetFieldOf(FIELD_HOURS_IN_MONTH).width));
}

// The inputs normalised by the engine's rules, and the fields that change shown
// again (the hours text of 1500 even when it was already so).
void NormaliseInputs(Program& program) {
  BillInputs& inputs = program.inputs;
  BillInputs normalised = NormalisedInputs(inputs);
  if (normalised.billingDemandKw != inputs.billingDemandKw) {
    WriteFieldValue(program, FIELD_BILLING_DEMAND,
                    PadWithBlanks(normalised.billingDemandText, kDemandShownWidth));
  }
  if (normalised.hoursInMonth != inputs.hoursInMonth) {
    WriteFieldValue(program, FIELD_HOURS_IN_MONTH, HoursInMonthShown(normalised));
  }
  if (normalised.hoursInMonth == MOST_HOURS_IN_MONTH) {
    WriteFieldValue(program, FIELD_HOURS_IN_MONTH, HoursInMonthShown(normalised));
  }
  inputs = std::move(normalised);
}

// The engine's bill of the program's inputs, and the working state's copies of
// its minimum-bill flag and hours use.
void ComputeWorksheetBill(Program& program) {
  // The whole bill is assigned anew, so no amount of an earlier rate or method survives in it.
  program.bill = ComputeBill(program.rates, program.inputs, program.settings);
  SetMinimumBillOn(program.state, program.bill.minimumBill);
  program.state.hoursUse = program.bill.hoursUse;
}

void ShowHoursInMonthField(Program& program) {
  Console& console = program.console();
  const WorksheetField& layout = WorksheetFieldOf(FIELD_HOURS_IN_MONTH);
  console.Locate(layout.row, FIELD_LABEL_COLUMN);
  WriteTextAtCursor(console, layout.label, program.attributes.labelAttribute);
  SetColourRole(program, ROLE_FIELD);
  // The blanks go out before the value, so they cannot wipe any of its characters.
  program.console().WriteAt(layout.row, kHoursBlanksColumn, kHoursInMonthBlanks);
  console.Locate(layout.row, FIELD_VALUE_COLUMN);
  WriteTextAtCursor(console, program.inputs.hoursInMonthText, program.attributes.valueAttribute);
}

// The method's panel, or the minimum bill's where that applies.
void ShowMethodBill(Program& program, void (*show)(Program&)) {
  // The minimum bill has one panel for both methods, so the method's own drawing function is not
  // called at all here.
  if (program.bill.minimumBill) {
    ShowMinimumBill(program);
  } else {
    show(program);
  }
}

}  // namespace

void RecalculateBill(Program& program) {
  BillInputs& inputs = program.inputs;
  WorkingState& state = program.state;
  SetColourRole(program, ROLE_FIELD);
  NormaliseInputs(program);

  const AllowedRates allowed = AllowedRatesFor(inputs.billingDemandKw);
  state.minAllowedRate = allowed.lowest;
  state.maxAllowedRate = allowed.highest;

  if (state.currentField != FIELD_RATE) {
    SetColourRole(program, ROLE_FIELD);
    WriteFieldValue(program, FIELD_RATE,
                    PadWithBlanks(state.rateNames[static_cast<std::size_t>(inputs.selectedRate)],
                                  static_cast<std::size_t>(WorksheetFieldOf(FIELD_RATE).width)));
  }

  if (inputs.selectedRate == RATE_HLF) {
    ShowHoursInMonthField(program);
    ComputeWorksheetBill(program);
    ShowHoursInMonthBill(program);
  } else {
    program.console().Locate(HOURS_USE_ROW, FIELD_LABEL_COLUMN);
    WriteTextAtCursor(program.console(), kHoursUseLabel, program.attributes.labelAttribute);
    ComputeWorksheetBill(program);
    ShowHoursUse(program);
    switch (program.settings.calcMethod) {
      case METHOD_STANDARD:
        ShowMethodBill(program, ShowStandardBill);
        break;
      case METHOD_SHORTCUT:
        ShowMethodBill(program, ShowShortcutBill);
        break;
      default:
        program.speaker().Beep();
        ShowMinimumBill(program);
        break;
    }
  }
  ShowAverageCost(program);
  state.soundInputs = inputs;
  state.soundFcrRate = program.settings.fcrRate;
  state.soundBillShown = true;
}

bool GoBackToSoundInputs(Program& program) {
  WorkingState& state = program.state;
  if (!state.soundBillShown) return false;
  BillInputs& inputs = program.inputs;
  const BillInputs& sound = state.soundInputs;
  SetColourRole(program, ROLE_FIELD);
  const auto goBack = [&program](std::int16_t field, auto& number, auto soundNumber,
                                 std::string& text, const std::string& soundText) {
    if (number == soundNumber) return;
    number = soundNumber;
    text = soundText;
    WriteFieldValue(program, field,
                    PadWithBlanks(text, static_cast<std::size_t>(WorksheetFieldOf(field).width)));
  };
  goBack(FIELD_BILLING_DEMAND, inputs.billingDemandKw, sound.billingDemandKw,
         inputs.billingDemandText, sound.billingDemandText);
  goBack(FIELD_ENERGY, inputs.energyKwh, sound.energyKwh, inputs.energyText, sound.energyText);
  goBack(FIELD_EXCESS_REACTIVE, inputs.excessReactiveRkva, sound.excessReactiveRkva,
         inputs.excessReactiveText, sound.excessReactiveText);
  goBack(FIELD_TAX_PERCENT, inputs.taxPercent, sound.taxPercent, inputs.taxPercentText,
         sound.taxPercentText);
  // Field 7's row shows the hours use unless the rate is HLF; the recalculation writes it.
  if (inputs.hoursInMonth != sound.hoursInMonth) {
    inputs.hoursInMonth = sound.hoursInMonth;
    inputs.hoursInMonthText = sound.hoursInMonthText;
  }
  inputs.selectedRate = sound.selectedRate;
  program.settings.fcrRate = state.soundFcrRate;
  return true;
}

void ComputeCommonCharges(Program& program) {
  // The longer argument list selects the engine's function of the same name, so this is not a
  // recursion.
  ComputeCommonCharges(program.rates, program.inputs, program.settings.fcrRate, program.bill);
  program.state.hoursUse = program.bill.hoursUse;
}

void ShowHoursUse(Program& program) {
  SetColourRole(program, ROLE_MAIN_TEXT);
  const float hoursUse = program.state.hoursUse;
  if (hoursUse < kHoursUseShownBelow) {
    // The product is held in single precision like the hours use, then cut.
    const float tenths = std::floor(hoursUse * 10.0f);
    program.console().WriteAt(HOURS_USE_ROW, kHoursUseColumn,
                              PadWithBlanks(NumberText(tenths / 10.0f), kHoursUseWidth));
  } else {
    program.console().WriteAt(HOURS_USE_ROW, kHoursUseColumn,
                              PadWithBlanks(kHoursUseTooHigh, kHoursUseWidth));
  }
}

}  // namespace torve
