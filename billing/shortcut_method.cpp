/*
 * Bills by the shortcut method, where a single cell of the rate table, picked by hours-use block
 * and size step, supplies a correction factor, a demand price and an energy price.
 * ComputeShortcutBill stores the block, step and charges in the program's bill; ShowShortcutBill
 * reads them back and looks up the same cell for its prices, so computing must come first with the
 * same rate and inputs. The hours use, fuel cost and excess reactive charge must be in place
 * before computing, which only reads them.
 */
#include "billing/shortcut_method.h"

#include <array>
#include <cmath>
#include <string_view>

#include "billing/bill_arithmetic.h"
#include "billing/panel_writer.h"
#include "screen/number_text.h"
#include "state/constants.h"

namespace torve {

namespace {

// Upper bounds (exclusive) of the size classes 1 to 3; class 4 takes the rest.
using ClassBounds = std::array<std::int32_t, 3>;
// Each bound is one above the last whole number of its class: for Small, 25 kWh is step 1 and 26
// to 3000 kWh step 2.
constexpr ClassBounds kSmallEnergyBounds{26, 3001, 10001};
constexpr ClassBounds kLargerEnergyBounds{3001, 10001, 200001};
constexpr ClassBounds kDemandBounds{16, 51, 1001};

// These tops belong to their own block, unlike the bounds above, because an hours use can have a
// fraction: 200 is block 1, 200.5 block 2.
constexpr std::array<float, 3> kHoursUseBlockTops{200, 400, 600};

constexpr std::string_view kHeading = "   SHORTCUT METHOD";
constexpr std::string_view kCorrectionFactorLabel = "1. Correction Factor";

std::int16_t SizeClass(std::int32_t measure, const ClassBounds& bounds) {
  std::int16_t step = 1;
  for (const std::int32_t bound : bounds) {
    if (measure < bound) return step;
    ++step;
  }
  return step;
}

}  // namespace

std::int16_t ShortcutBlock(float hoursUse) {
  std::int16_t block = 1;
  for (const float top : kHoursUseBlockTops) {
    if (hoursUse <= top) return block;
    ++block;
  }
  return block;
}

std::int16_t ShortcutStep(std::int16_t rate, std::int16_t block, std::int32_t energyKwh,
                          std::int32_t billingDemandKw) {
  // In block 1, 3000 kWh is step 2 for Small but step 1 for the other rates; in the later blocks
  // 50 kW is step 2 and 51 kW step 3.
  if (block != 1) return SizeClass(billingDemandKw, kDemandBounds);
  return SizeClass(energyKwh, rate == RATE_SMALL ? kSmallEnergyBounds : kLargerEnergyBounds);
}

void ComputeShortcutBill(Program& program) {
  const BillInputs& inputs = program.inputs;
  const RateData& rates = program.rates;
  BillResult& bill = program.bill;
  const std::int16_t r = inputs.selectedRate;

  bill.shortcutBlock = ShortcutBlock(program.state.hoursUse);
  bill.shortcutStep = ShortcutStep(r, bill.shortcutBlock, inputs.energyKwh, inputs.billingDemandKw);
  const std::int16_t block = bill.shortcutBlock;
  const std::int16_t step = bill.shortcutStep;

  bill.correctionFactor = rates.Cell(r, block, step, 1);
  bill.shortcutDemandCharge = static_cast<double>(static_cast<long double>(inputs.billingDemandKw) *
                                                  rates.Cell(r, block, step, 2));
  bill.shortcutEnergyCharge = static_cast<double>(static_cast<long double>(inputs.energyKwh) *
                                                  rates.Cell(r, block, step, 3));
  // The charges keep their fractions of a cent until this sum, which is rounded half up: 123.456
  // becomes 12346.1, is floored to 12346 and gives 123.46. The fuel cost joins after the rounding;
  // moving it into the sum could change the cent.
  const long double parts = static_cast<long double>(bill.correctionFactor) +
                            bill.shortcutDemandCharge + bill.shortcutEnergyCharge +
                            bill.excessReactiveCharge;
  const long double subtotal = std::floor(parts * 100 + 0.5L) / 100 + bill.fuelCost;

  FinishBill(program, static_cast<double>(subtotal));
  SetMinimumBillFlag(program);
}

void ShowShortcutBill(Program& program) {
  const BillInputs& inputs = program.inputs;
  const RateData& rates = program.rates;
  const BillResult& bill = program.bill;
  const std::int16_t r = inputs.selectedRate;
  const auto rateIndex = static_cast<std::size_t>(r);
  const std::int16_t block = bill.shortcutBlock;
  const std::int16_t step = bill.shortcutStep;
  PanelWriter panel(program);

  panel.Blank(10);
  panel.Blank(11);
  panel.Heading(12, kHeading, panel.amountAttribute());
  panel.Blank(13);
  panel.DollarLine(14, kCorrectionFactorLabel, bill.correctionFactor);
  panel.Quantity(
      15, {DEMAND_CHARGE_LABEL, KW_TIMES, PER_KW_EQUALS, NumberText(inputs.billingDemandKw),
           NumberText(rates.Cell(r, block, step, 2)), PRICE_PICTURE, bill.shortcutDemandCharge});
  panel.Quantity(16, {ENERGY_CHARGE_LABEL, KWH_TIMES, PER_KWH_EQUALS, NumberText(inputs.energyKwh),
                      NumberText(rates.Cell(r, block, step, 3)), ENERGY_PRICE_PICTURE,
                      bill.shortcutEnergyCharge});
  // This takes rows 17 and 18, so the six lines of the totals start on row 19 and end on row 24.
  panel.FuelAndExcessReactive(17, SHORTCUT_ITEM_LABELS, rates.excessReactivePrice[rateIndex]);
  panel.AdjustedTotals(19, SHORTCUT_ITEM_LABELS, bill.subtotal, bill.rateAdjAmount, bill.salesTax,
                       bill.totalBill);
  panel.Blank(25);
  program.console().Locate(PANEL_LAST_ROW, PANEL_FIRST_COLUMN);
}

}  // namespace torve
