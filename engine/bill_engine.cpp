/*
 * Prices one bill from the rate data, the customer's inputs and the settings. ComputeBill brings
 * the inputs into range, then ComputeNormalisedBill calls the charge routines for the rate and
 * method, which fill one shared BillResult. SetShownBill picks the payable total, and
 * RequireBillWithinLimits throws the overflow error for figures out of bounds. The normalising
 * functions can also be called alone and must agree with each other on what counts as out of
 * range.
 */
#include "engine/bill_engine.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/bill_arithmetic.h"
#include "engine/cents_limit.h"
#include "engine/common_charges.h"
#include "engine/hours_in_month.h"
#include "engine/rate_eligibility.h"
#include "engine/shortcut_method.h"
#include "engine/standard_method.h"
#include "platform/runtime_error.h"
#include "state/constants.h"

namespace torve {

namespace {

// This number and the text below go into the inputs together, so they must name the same value.
constexpr std::int16_t kFewestHours = 1;
constexpr std::string_view kFewestHoursText = "1";

bool Finite(double value) {
  return std::isfinite(value);
}

template <std::size_t N>
bool AllTellApart(const std::array<double, N>& amounts) {
  for (const double amount : amounts) {
    if (!CentsTellApart(amount)) return false;
  }
  return true;
}

// Fills what the worksheet shows of the bill: which total is payable and
// whether the average cost stands beside it.
void SetShownBill(BillResult& bill, bool hoursInMonthRate) {
  if (hoursInMonthRate) {
    // The load-factor minimum is part of the HLF bill itself.
    bill.payableTotal = bill.totalBill;
  } else {
    // The minimum bill replaces the method's total here; it is not added to it.
    bill.payableTotal = bill.minimumBill ? bill.minBillTotal : bill.totalBill;
  }
  bill.averageCostShown = AverageCostShownFor(bill.minimumBill, hoursInMonthRate);
}

BillResult ComputeNormalisedBill(const RateData& rates, const BillInputs& inputs,
                                 const ProgramSettings& settings) {
  BillResult bill;
  // The rate decides first: on HLF the method setting is not read at all.
  const bool hoursInMonthRate = inputs.selectedRate == RATE_HLF;
  if (hoursInMonthRate) {
    ComputeHoursInMonthBill(rates, inputs, settings.fcrRate, bill);
    bill.hoursUse = HoursUse(inputs.energyKwh, inputs.billingDemandKw);
  } else {
    // Runs before the method, since the default case below builds its bill on the minBillSubtotal
    // filled in here.
    ComputeCommonCharges(rates, inputs, settings.fcrRate, bill);
    switch (settings.calcMethod) {
      case METHOD_STANDARD:
        ComputeStandardBill(rates, inputs, bill);
        break;
      case METHOD_SHORTCUT:
        ComputeShortcutBill(rates, inputs, bill);
        break;
      default:
        // No method: the minimum bill is the bill.
        FinishBill(bill, bill.minBillSubtotal, rates.rateAdjPercent, inputs.taxPercent,
                   inputs.energyKwh);
        bill.minimumBill = true;
        break;
    }
  }
  // Comes before the limits check, which also tests the payable total.
  SetShownBill(bill, hoursInMonthRate);
  RequireBillWithinLimits(bill);
  return bill;
}

}  // namespace

BillInputs NormalisedInputs(BillInputs inputs) {
  NormaliseInputs(inputs);
  return inputs;
}

void NormaliseInputs(BillInputs& inputs) {
  if (inputs.billingDemandKw < LEAST_BILLING_DEMAND_KW) {
    inputs.billingDemandKw = LEAST_BILLING_DEMAND_KW;
    inputs.billingDemandText = std::to_string(LEAST_BILLING_DEMAND_KW);
  }
  if (inputs.hoursInMonth == 0) {
    inputs.hoursInMonth = kFewestHours;
    inputs.hoursInMonthText = kFewestHoursText;
  }
  if (inputs.hoursInMonth == MOST_HOURS_IN_MONTH) {
    inputs.hoursInMonthText = std::to_string(MOST_HOURS_IN_MONTH);
  }
  // Comes after the demand is raised, because the raised demand decides which rates are allowed.
  inputs.selectedRate = ClampRate(inputs.selectedRate, AllowedRatesFor(inputs.billingDemandKw));
}

// Has to test each change of a number that NormaliseInputs makes; a new one there needs its test
// here, or ComputeBill would price the raw inputs. The text rewritten at MOST_HOURS_IN_MONTH is
// not tested, as no number changes with it.
bool NeedsNormalising(const BillInputs& inputs) {
  return inputs.billingDemandKw < LEAST_BILLING_DEMAND_KW || inputs.hoursInMonth == 0 ||
         ClampRate(inputs.selectedRate, AllowedRatesFor(inputs.billingDemandKw)) !=
             inputs.selectedRate;
}

BillResult ComputeBill(const RateData& rates, const BillInputs& inputs,
                       const ProgramSettings& settings) {
  // The copy, texts included, is made only when something has to change.
  if (NeedsNormalising(inputs))
    return ComputeNormalisedBill(rates, NormalisedInputs(inputs), settings);
  return ComputeNormalisedBill(rates, inputs, settings);
}

void RequireBillWithinLimits(const BillResult& bill) {
  const bool finite = Finite(bill.minBillDemandKw) && Finite(bill.averageCostCents) &&
                      Finite(bill.blockSizeKwh) && Finite(bill.correctionFactor) &&
                      Finite(bill.loadFactorPercent);
  const bool money =
      CentsTellApart(bill.excessReactiveCharge) && CentsTellApart(bill.fuelCost) &&
      CentsTellApart(bill.minBillDemandCharge) && CentsTellApart(bill.minBillSubtotal) &&
      CentsTellApart(bill.minBillRateAdjAmount) && CentsTellApart(bill.minBillSalesTax) &&
      CentsTellApart(bill.minBillTotal) && CentsTellApart(bill.subtotal) &&
      CentsTellApart(bill.rateAdjAmount) && CentsTellApart(bill.salesTax) &&
      CentsTellApart(bill.totalBill) && AllTellApart(bill.firstBlockStepCharge) &&
      AllTellApart(bill.blockCharge) && CentsTellApart(bill.shortcutDemandCharge) &&
      CentsTellApart(bill.shortcutEnergyCharge) && CentsTellApart(bill.hlfDemandCharge) &&
      CentsTellApart(bill.hlfEnergyCharge) && CentsTellApart(bill.payableTotal);
  // One failing figure is enough to refuse the bill; a NaN fails the finite test just as an
  // infinity does.
  if (!finite || !money) throw RuntimeError(kErrorOverflow);
}

}  // namespace torve
