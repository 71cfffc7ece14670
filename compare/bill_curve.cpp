#include "compare/bill_curve.h"

#include <cmath>
#include <cstdlib>

#include "engine/bill_engine.h"
#include "state/bill_result.h"
#include "state/constants.h"

namespace torve {

namespace {

// The energy pieces of the standard method, in the order they fill: steps 1
// to 4 of hours-use block 1, then blocks 2 to 4. The last piece holding energy
// is the one that grows; below it every piece is full.
std::int32_t StandardFormula(const BillResult& bill) {
  std::int32_t formula = 0;
  for (int step = 1; step <= 4; ++step) {
    if (bill.firstBlockStepKwh[static_cast<std::size_t>(step)] != 0) formula = step;
  }
  for (int block = 2; block <= 4; ++block) {
    if (bill.blockKwh[static_cast<std::size_t>(block)] != 0) formula = 3 + block;
  }
  return formula;
}

// The shortcut class: the block follows the hours use, the step in block 1
// the energy; both only grow with the energy.
std::int32_t ShortcutFormula(const BillResult& bill) {
  return bill.shortcutBlock * 8 + bill.shortcutStep;
}

// The load-factor minimum holds below 75 % and then stops for good.
std::int32_t HoursInMonthFormula(const BillResult& bill) {
  return bill.minimumBill ? 0 : 1;
}

}  // namespace

BillCurve PayableCurve(const RateData& rates, const BillInputs& inputs,
                       const ProgramSettings& settings, std::int16_t rate, std::int16_t method) {
  BillInputs priced = NormalisedInputs(inputs);
  priced.selectedRate = rate;
  ProgramSettings pricedSettings = settings;
  pricedSettings.calcMethod = method;
  const bool hoursInMonthRate = rate == RATE_HLF;
  const bool shortcut = method == METHOD_SHORTCUT;

  // Each cent rounding of the subtotal strays half a cent from the line, the
  // adjustment's cut a cent, the tax's rounding half a cent; the adjustment
  // and the tax carry what they are taken from. Twice that, to spare.
  const double adjustmentShare = std::abs(rates.rateAdjPercent) / 100;
  const double taxShare = std::abs(inputs.taxPercent) / 100;
  const double noiseCents = (3 + adjustmentShare) * (1 + taxShare) + 2;

  auto at = [&rates, priced, pricedSettings, hoursInMonthRate,
             shortcut](std::int32_t energyKwh) mutable {
    priced.energyKwh = energyKwh;
    // ComputeBill refuses totals that cents cannot tell apart.
    const BillResult bill = ComputeBill(rates, priced, pricedSettings);
    BillPoint point;
    point.payableCents = ShownCents(bill.payableTotal);
    if (hoursInMonthRate) {
      point.formula = HoursInMonthFormula(bill);
    } else {
      point.formula = shortcut ? ShortcutFormula(bill) : StandardFormula(bill);
      point.hasMinimumBill = true;
      point.minimumBillMargin = bill.subtotal - bill.minBillSubtotal;
    }
    return point;
  };
  return {at, noiseCents};
}

}  // namespace torve
