#include "billing/recalculate.h"

#include <cmath>
#include <string>
#include <string_view>

#include "billing/average_cost.h"
#include "billing/bill_arithmetic.h"
#include "billing/hours_in_month.h"
#include "billing/minimum_bill.h"
#include "billing/rate_eligibility.h"
#include "billing/shortcut_method.h"
#include "billing/standard_method.h"
#include "screen/direct_video.h"
#include "screen/number_text.h"
#include "screen/text_utils.h"
#include "state/constants.h"
#include "ui/colour_roles.h"
#include "ui/worksheet_layout.h"

namespace torve {

namespace {

constexpr std::string_view kMinimumDemandText = "5";
constexpr std::string_view kMinimumDemandShown = "5       ";
constexpr std::string_view kFewestHoursText = "1";
constexpr std::string_view kFewestHoursShown = "1     ";
constexpr std::string_view kMostHoursText = "1500";
constexpr std::string_view kMostHoursShown = "1500  ";

constexpr int kHoursBlanksColumn = 59;
constexpr int kHoursUseColumn = 55;
constexpr std::size_t kHoursUseWidth = 10;

constexpr std::string_view kHoursUseLabel = "Hours Use:     ";
constexpr std::string_view kHoursInMonthBlanks = "     ";
constexpr std::string_view kHoursUseTooHigh = " Too High";
constexpr float kHoursUseShownBelow = 3000;

void WriteFieldValue(Program& program, std::int16_t field, std::string_view text) {
  program.console().WriteAt(WorksheetFieldOf(field).row, FIELD_VALUE_COLUMN, text);
}

void NormaliseInputs(Program& program) {
  BillInputs& inputs = program.inputs;
  if (inputs.billingDemandKw < LEAST_BILLING_DEMAND_KW) {
    inputs.billingDemandKw = LEAST_BILLING_DEMAND_KW;
    inputs.billingDemandText = kMinimumDemandText;
    WriteFieldValue(program, FIELD_BILLING_DEMAND, kMinimumDemandShown);
  }
  if (inputs.hoursInMonth == 0) {
    inputs.hoursInMonth = 1;
    inputs.hoursInMonthText = kFewestHoursText;
    WriteFieldValue(program, FIELD_HOURS_IN_MONTH, kFewestHoursShown);
  }
  if (inputs.hoursInMonth == MOST_HOURS_IN_MONTH) {
    inputs.hoursInMonthText = kMostHoursText;
    WriteFieldValue(program, FIELD_HOURS_IN_MONTH, kMostHoursShown);
  }
}

void ShowHoursInMonthField(Program& program) {
  Console& console = program.console();
  const WorksheetField& layout = WorksheetFieldOf(FIELD_HOURS_IN_MONTH);
  console.Locate(layout.row, FIELD_LABEL_COLUMN);
  WriteTextAtCursor(console, layout.label, program.attributes.labelAttribute);
  SetColourRole(program, ROLE_FIELD);
  program.console().WriteAt(layout.row, kHoursBlanksColumn, kHoursInMonthBlanks);
  console.Locate(layout.row, FIELD_VALUE_COLUMN);
  WriteTextAtCursor(console, program.inputs.hoursInMonthText, program.attributes.valueAttribute);
}

void ShowMethodBill(Program& program, void (*compute)(Program&), void (*show)(Program&)) {
  compute(program);
  if (MinimumBillOn(program.state)) {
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
  inputs.selectedRate = ClampRate(inputs.selectedRate, allowed);

  if (state.currentField != FIELD_RATE) {
    SetColourRole(program, ROLE_FIELD);
    WriteFieldValue(program, FIELD_RATE,
                    PadWithBlanks(state.rateNames[static_cast<std::size_t>(inputs.selectedRate)],
                                  static_cast<std::size_t>(WorksheetFieldOf(FIELD_RATE).width)));
  }

  if (inputs.selectedRate == RATE_HLF) {
    ShowHoursInMonthField(program);
    ComputeHoursInMonthBill(program);
    ShowHoursInMonthBill(program);
  } else {
    program.console().Locate(HOURS_USE_ROW, FIELD_LABEL_COLUMN);
    WriteTextAtCursor(program.console(), kHoursUseLabel, program.attributes.labelAttribute);
    ComputeCommonCharges(program);
    ShowHoursUse(program);
    switch (program.settings.calcMethod) {
      case METHOD_STANDARD:
        ShowMethodBill(program, ComputeStandardBill, ShowStandardBill);
        break;
      case METHOD_SHORTCUT:
        ShowMethodBill(program, ComputeShortcutBill, ShowShortcutBill);
        break;
      default:
        program.speaker().Beep();
        ShowMinimumBill(program);
        break;
    }
  }
  ShowAverageCost(program);
}

void ComputeCommonCharges(Program& program) {
  const BillInputs& inputs = program.inputs;
  const RateData& rates = program.rates;
  BillResult& bill = program.bill;
  const auto r = static_cast<std::size_t>(inputs.selectedRate);

  program.state.hoursUse =
      static_cast<float>(static_cast<long double>(inputs.energyKwh) / inputs.billingDemandKw);
  bill.excessReactiveCharge = static_cast<double>(
      static_cast<long double>(inputs.excessReactiveRkva) * rates.excessReactivePrice[r]);
  bill.fuelCost =
      RoundToCent(static_cast<long double>(inputs.energyKwh) * program.settings.fcrRate);

  const double demandOverAllowance =
      static_cast<double>(inputs.billingDemandKw - rates.minBillDemandAllowanceKw[r]);
  bill.minBillDemandKw = demandOverAllowance < 0 ? 0 : demandOverAllowance;
  bill.minBillDemandCharge = static_cast<double>(
      static_cast<long double>(rates.minBillDemandPrice[r]) * bill.minBillDemandKw);
  const long double demandAndReactive =
      std::floor((static_cast<long double>(bill.minBillDemandCharge) + bill.excessReactiveCharge) *
                     100 +
                 0.5L) /
      100;
  bill.minBillSubtotal = static_cast<double>(demandAndReactive + bill.fuelCost +
                                             rates.Cell(inputs.selectedRate, 1, 1, 1));
  bill.minBillRateAdjAmount = RateAdjustment(rates.rateAdjPercent, bill.minBillSubtotal);
  bill.minBillSalesTax =
      SalesTax(bill.minBillSubtotal, bill.minBillRateAdjAmount, inputs.taxPercent);
  bill.minBillTotal = static_cast<double>(static_cast<long double>(bill.minBillSubtotal) -
                                          bill.minBillRateAdjAmount + bill.minBillSalesTax);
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
    program.console().WriteAt(HOURS_USE_ROW, kHoursUseColumn, kHoursUseTooHigh);
  }
}

}  // namespace torve
