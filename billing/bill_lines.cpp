/*
 * Turns a computed bill into the ordered lines of its panel, each with label, amount and, where it
 * has them, quantity and price. PanelOf chooses the panel, and BillLinesOf fills the lines from
 * the rates, inputs, settings and bill. Amounts are taken from the bill and not multiplied out
 * again, so the bill must have been computed from the same rates, inputs and settings. Every panel
 * ends with the same four closing items, and BeforeSubtotal relies on their order.
 */
#include "billing/bill_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "billing/panel_texts.h"
#include "engine/standard_method.h"
#include "screen/number_text.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr BillUnit kKwhUnit{"kWh", "$/kWh", KWH_TIMES, PER_KWH_EQUALS};
constexpr BillUnit kKwUnit{"kW", "$/kW", KW_TIMES, PER_KW_EQUALS};
constexpr BillUnit kRkvaUnit{"RKVA", "$/RKVA", RKVA_TIMES, PER_RKVA_EQUALS};
constexpr std::int16_t kBlocks = 4;

// The decimals of a number picture: the places after its point.
constexpr int PictureDecimals(std::string_view picture) {
  // A number field "#.####" has 6 characters with the point at 1, so 6 - 1 - 1 = 4 decimals; a
  // field without a point has none.
  const std::string_view field = NumberField(picture);
  const std::size_t point = field.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(field.size() - point - 1);
}

// A panel label with its item name, found once, when the program is built.
struct ItemLabel {
  // Both members are views and own no text, so the label they come from must outlive them.
  std::string_view panel;
  std::string_view name;
};
constexpr ItemLabel Named(std::string_view panelLabel) {
  return {panelLabel, ItemName(panelLabel)};
}

// The labels of the items every panel ends with.
struct ClosingLabels {
  ItemLabel fuelCost;
  ItemLabel excessReactive;
  ItemLabel rateAdjustment;
  ItemLabel salesTax;
};
constexpr ClosingLabels Named(const ItemLabels& labels) {
  return {Named(labels.fuelCost), Named(labels.excessReactive), Named(labels.rateAdjustment),
          Named(labels.salesTax)};
}

constexpr ItemLabel kBaseCharge = Named(BASE_CHARGE_LABEL);
constexpr ItemLabel kCorrectionFactor = Named(CORRECTION_FACTOR_LABEL);
constexpr ItemLabel kDemandCharge = Named(DEMAND_CHARGE_LABEL);
constexpr ItemLabel kMinimumDemandCharge = Named(MINIMUM_DEMAND_CHARGE_LABEL);
constexpr ItemLabel kEnergyCharge = Named(ENERGY_CHARGE_LABEL);
// The standard and minimum-bill panels close with the first set, the shortcut and hours-in-month
// panels with the second.
constexpr ClosingLabels kStandardClosing = Named(STANDARD_ITEM_LABELS);
constexpr ClosingLabels kShortcutClosing = Named(SHORTCUT_ITEM_LABELS);

// The next line of lines, filled in place.
BillLine& AmountLine(BillLines& lines, BillItem item, const ItemLabel& label, double amount) {
  // The reference leads into lines itself, so callers can go on to set the block, step or
  // decimals. Fields not set here stay as Add hands them out.
  BillLine& line = lines.Add();
  line.item = item;
  line.panelLabel = label.panel;
  line.label = label.name;
  line.amount = amount;
  return line;
}

// Extends AmountLine with quantity and price. The amount is passed in, not worked out as quantity
// times price.
BillLine& PricedLine(BillLines& lines, BillItem item, const ItemLabel& label, PanelNumber quantity,
                     const BillUnit& unit, double price, std::string_view pricePicture,
                     double amount) {
  BillLine& line = AmountLine(lines, item, label, amount);
  line.hasQuantity = true;
  line.quantity = quantity;
  line.quantityUnit = unit.name;
  line.panelQuantityUnit = unit.panelTimes;
  line.hasPrice = true;
  line.price = price;
  line.pricePicture = pricePicture;
  // Derived from the picture, so the decimals and the picture cannot disagree.
  line.priceDecimals = PictureDecimals(pricePicture);
  line.priceUnit = unit.priceName;
  line.panelPriceUnit = unit.panelEquals;
  return line;
}

// Fuel, excess reactive, rate adjustment and sales tax: the items every panel
// ends with.
void AddClosingItems(BillLines& lines, const ClosingLabels& labels, BillPanel panel,
                     const BillInputs& inputs, const ProgramSettings& settings,
                     double excessReactivePrice, const BillResult& bill) {
  // Fuel is charged on the energy typed in on every panel, even where the energy charge line uses
  // the bill's own figure.
  PricedLine(lines, BillItem::kFuelCost, labels.fuelCost, inputs.energyKwh, kKwhUnit,
             settings.fcrRate, ENERGY_PRICE_PICTURE, bill.fuelCost);
  BillLine& excessReactive =
      PricedLine(lines, BillItem::kExcessReactive, labels.excessReactive, inputs.excessReactiveRkva,
                 kRkvaUnit, excessReactivePrice, PRICE_PICTURE, bill.excessReactiveCharge);
  // Excess reactive demand may be typed with a fraction, so its decimals follow the value: 12.5
  // shows one.
  excessReactive.quantityDecimals = TypedDecimals(inputs.excessReactiveRkva);
  // Must directly follow the items that belong above the subtotal, since BeforeSubtotal stops at
  // this line.
  AmountLine(lines, BillItem::kRateAdjustment, labels.rateAdjustment,
             PanelRateAdjustment(panel, bill));
  AmountLine(lines, BillItem::kSalesTax, labels.salesTax, PanelSalesTax(panel, bill));
}

}  // namespace

// Counts the decimals in the shortest text that reads back as the same float: 12.5 gives "12.5",
// so 4 - 2 - 1 = 1. Staying in float matters, as 0.1 widened to double would show a long tail of
// digits.
int TypedDecimals(float value) {
  constexpr int kMostDecimals = 6;
  // A whole number, the common case, has none: no text needed to tell.
  if (std::floor(value) == value) return 0;
  // Room enough for any float with a fraction: the smallest ones need fewer than 50 characters,
  // and large whole numbers have already returned.
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) return 0;
  const std::string_view digits(text, static_cast<std::size_t>(end - text));
  const std::size_t point = digits.find('.');
  // A NaN fails the whole-number test above but prints without a point, so it counts as having no
  // decimals.
  if (point == std::string_view::npos) return 0;
  return std::min(kMostDecimals, static_cast<int>(digits.size() - point - 1));
}

// The order of the tests matters. HLF comes first and keeps its own panel even when the bill is
// marked as a minimum bill; for the other rates the minimum bill goes before the choice of method.
BillPanel PanelOf(const BillInputs& inputs, const ProgramSettings& settings,
                  const BillResult& bill) {
  if (inputs.selectedRate == RATE_HLF) return BillPanel::kHoursInMonth;
  if (bill.minimumBill) return BillPanel::kMinimumBill;
  return settings.calcMethod == METHOD_SHORTCUT ? BillPanel::kShortcut : BillPanel::kStandard;
}

// The bill carries two sets of totals. The panel asked for picks the set here and in the next two
// functions, not the bill's minimum-bill mark, so the figures match the lines shown.
double PanelSubtotal(BillPanel panel, const BillResult& bill) {
  return panel == BillPanel::kMinimumBill ? bill.minBillSubtotal : bill.subtotal;
}

double PanelRateAdjustment(BillPanel panel, const BillResult& bill) {
  return panel == BillPanel::kMinimumBill ? bill.minBillRateAdjAmount : bill.rateAdjAmount;
}

double PanelSalesTax(BillPanel panel, const BillResult& bill) {
  return panel == BillPanel::kMinimumBill ? bill.minBillSalesTax : bill.salesTax;
}

// Casts the value back to the type the number came in, so that the matching NumberText overload
// writes it. A single 0.1 kept as a double is 0.10000000149 and would be written as such a number.
std::string PanelNumber::Text() const {
  switch (kind_) {
    case Kind::kWhole:
      return NumberText(static_cast<std::int32_t>(value_));
    case Kind::kSingle:
      return NumberText(static_cast<float>(value_));
    case Kind::kDouble:
      break;
  }
  return NumberText(value_);
}

// Returns the first line of the item: on the standard panel, kEnergyCharge gives the first step of
// block 1. For an item the panel lacks it falls back to the first line, so callers should ask only
// for items the panel has, or check the item returned.
const BillLine& BillLines::Of(BillItem item) const {
  for (const BillLine& line : *this) {
    if (line.item == item) return line;
  }
  return lines_[0];
}

std::span<const BillLine> BillLines::BeforeSubtotal() const {
  // The end is the address of the rate adjustment line, which is itself left out. The span points
  // into this object and must not outlive it.
  return {begin(), &Of(BillItem::kRateAdjustment)};
}

BillLines BillLinesOf(const RateData& rates, const BillInputs& inputs,
                      const ProgramSettings& settings, const BillResult& bill) {
  return BillLinesOf(PanelOf(inputs, settings, bill), rates, inputs, settings, bill);
}

// Builds the lines of the panel given, even if PanelOf would choose another.
BillLines BillLinesOf(BillPanel panel, const RateData& rates, const BillInputs& inputs,
                      const ProgramSettings& settings, const BillResult& bill) {
  const std::int16_t r = inputs.selectedRate;
  const auto rateIndex = static_cast<std::size_t>(r);
  BillLines lines;
  switch (panel) {
    case BillPanel::kStandard: {
      AmountLine(lines, BillItem::kBaseCharge, kBaseCharge, rates.BaseCharge(r));
      // The number of first-block steps depends on the rate. With n steps the panel has n + 8
      // lines: the base charge, n steps, blocks 2 to 4 and the four closing items.
      const std::int16_t steps = FirstBlockSteps(r);
      for (std::int16_t step = 1; step <= steps; ++step) {
        BillLine& line =
            PricedLine(lines, BillItem::kEnergyCharge, kEnergyCharge, bill.firstBlockStepKwh[step],
                       kKwhUnit, rates.Cell(r, 1, step, COMPONENT_ENERGY_PRICE),
                       ENERGY_PRICE_PICTURE, bill.firstBlockStepCharge[step]);
        line.block = 1;
        line.step = step;
      }
      // Later blocks have a single price, kept in step 1 of their cells.
      for (std::int16_t block = 2; block <= kBlocks; ++block) {
        BillLine& line =
            PricedLine(lines, BillItem::kEnergyCharge, kEnergyCharge, bill.blockKwh[block],
                       kKwhUnit, rates.Cell(r, block, 1, COMPONENT_ENERGY_PRICE),
                       ENERGY_PRICE_PICTURE, bill.blockCharge[block]);
        line.block = block;
      }
      AddClosingItems(lines, kStandardClosing, panel, inputs, settings,
                      rates.excessReactivePrice[rateIndex], bill);
      break;
    }
    case BillPanel::kShortcut: {
      // The engine has already found the block and step; that one cell prices the whole demand and
      // the whole energy, and the correction factor stands as an amount of its own.
      const std::int16_t block = bill.shortcutBlock;
      const std::int16_t step = bill.shortcutStep;
      AmountLine(lines, BillItem::kCorrectionFactor, kCorrectionFactor, bill.correctionFactor);
      PricedLine(lines, BillItem::kDemandCharge, kDemandCharge, inputs.billingDemandKw, kKwUnit,
                 rates.Cell(r, block, step, COMPONENT_DEMAND_PRICE), PRICE_PICTURE,
                 bill.shortcutDemandCharge);
      PricedLine(lines, BillItem::kEnergyCharge, kEnergyCharge, inputs.energyKwh, kKwhUnit,
                 rates.Cell(r, block, step, COMPONENT_ENERGY_PRICE), ENERGY_PRICE_PICTURE,
                 bill.shortcutEnergyCharge);
      AddClosingItems(lines, kShortcutClosing, panel, inputs, settings,
                      rates.excessReactivePrice[rateIndex], bill);
      break;
    }
    case BillPanel::kMinimumBill:
      AmountLine(lines, BillItem::kBaseCharge, kBaseCharge, rates.BaseCharge(r));
      // The demand is the bill's minimum demand, not the one in the inputs. This panel has no
      // energy charge, though the closing items still charge fuel on the energy.
      PricedLine(lines, BillItem::kDemandCharge, kMinimumDemandCharge, bill.minBillDemandKw,
                 kKwUnit, rates.minBillDemandPrice[rateIndex], PRICE_PICTURE,
                 bill.minBillDemandCharge);
      AddClosingItems(lines, kStandardClosing, panel, inputs, settings,
                      rates.excessReactivePrice[rateIndex], bill);
      break;
    case BillPanel::kHoursInMonth:
      // HLF prices come from their own fields, not from the cell table.
      AmountLine(lines, BillItem::kBaseCharge, kBaseCharge, rates.hlfBaseCharge);
      PricedLine(lines, BillItem::kDemandCharge, kDemandCharge, inputs.billingDemandKw, kKwUnit,
                 rates.hlfDemandPrice, PRICE_PICTURE, bill.hlfDemandCharge);
      // Uses the energy the bill charged for, which the engine sets, and not the energy in the
      // inputs.
      PricedLine(lines, BillItem::kEnergyCharge, kEnergyCharge, bill.billedEnergyKwh, kKwhUnit,
                 rates.hlfEnergyPrice, ENERGY_PRICE_PICTURE, bill.hlfEnergyCharge);
      // Indexed by the constant, so this panel shows the HLF price whatever rate is selected.
      AddClosingItems(lines, kShortcutClosing, panel, inputs, settings,
                      rates.excessReactivePrice[RATE_HLF], bill);
      break;
  }
  return lines;
}

}  // namespace torve
