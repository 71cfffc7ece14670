#include "billing/bill_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "billing/panel_writer.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::string_view kKwh = "kWh";
constexpr std::string_view kKw = "kW";
constexpr std::string_view kRkva = "RKVA";
constexpr std::string_view kPerKwh = "$/kWh";
constexpr std::string_view kPerKw = "$/kW";
constexpr std::string_view kPerRkva = "$/RKVA";
// The decimals of the price pictures: "########.## " and "####.###### ".
constexpr int kPriceDecimals = 2;
constexpr int kEnergyPriceDecimals = 6;
constexpr std::int16_t kSteps = 4;
constexpr std::int16_t kBlocks = 4;

BillLine AmountLine(std::string_view panelLabel, double amount) {
  BillLine line;
  line.label = ItemName(panelLabel);
  line.amount = amount;
  return line;
}

BillLine PricedLine(std::string_view panelLabel, double quantity, std::string_view unit,
                    double price, std::string_view priceUnit, double amount) {
  BillLine line = AmountLine(panelLabel, amount);
  line.hasQuantity = true;
  line.quantity = quantity;
  line.quantityUnit = unit;
  line.hasPrice = true;
  line.price = price;
  line.priceUnit = priceUnit;
  line.priceDecimals = priceUnit == kPerKwh ? kEnergyPriceDecimals : kPriceDecimals;
  return line;
}

void AddFuelAndExcessReactive(std::vector<BillLine>& lines, const ItemLabels& labels,
                              const BillInputs& inputs, const ProgramSettings& settings,
                              double excessReactivePrice, const BillResult& bill) {
  lines.push_back(PricedLine(labels.fuelCost, inputs.energyKwh, kKwh, settings.fcrRate, kPerKwh,
                             bill.fuelCost));
  lines.push_back(PricedLine(labels.excessReactive, inputs.excessReactiveRkva, kRkva,
                             excessReactivePrice, kPerRkva, bill.excessReactiveCharge));
  lines.back().quantityDecimals = TypedDecimals(inputs.excessReactiveRkva);
}

void AddAdjustmentAndTax(std::vector<BillLine>& lines, const ItemLabels& labels, double adjustment,
                         double tax) {
  lines.push_back(AmountLine(labels.rateAdjustment, adjustment));
  lines.push_back(AmountLine(labels.salesTax, tax));
}

}  // namespace

int TypedDecimals(float value) {
  constexpr int kMostDecimals = 6;
  // A whole number, the common case, has none: no text needed to tell.
  if (std::floor(value) == value) return 0;
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) return 0;
  const std::string_view digits(text, static_cast<std::size_t>(end - text));
  const std::size_t point = digits.find('.');
  if (point == std::string_view::npos) return 0;
  return std::min(kMostDecimals, static_cast<int>(digits.size() - point - 1));
}

BillPanel PanelOf(const BillInputs& inputs, const ProgramSettings& settings,
                  const BillResult& bill) {
  if (inputs.selectedRate == RATE_HLF) return BillPanel::kHoursInMonth;
  if (bill.minimumBill) return BillPanel::kMinimumBill;
  return settings.calcMethod == METHOD_SHORTCUT ? BillPanel::kShortcut : BillPanel::kStandard;
}

double PanelSubtotal(BillPanel panel, const BillResult& bill) {
  return panel == BillPanel::kMinimumBill ? bill.minBillSubtotal : bill.subtotal;
}

std::string ItemName(std::string_view panelLabel) {
  const std::size_t numberEnd = panelLabel.find(". ");
  if (numberEnd != std::string_view::npos && numberEnd <= 2)
    panelLabel.remove_prefix(numberEnd + 2);
  while (!panelLabel.empty() && panelLabel.back() == ' ') panelLabel.remove_suffix(1);
  while (!panelLabel.empty() && panelLabel.front() == ' ') panelLabel.remove_prefix(1);
  return std::string(panelLabel);
}

std::vector<BillLine> BillLinesOf(const RateData& rates, const BillInputs& inputs,
                                  const ProgramSettings& settings, const BillResult& bill) {
  const std::int16_t r = inputs.selectedRate;
  const auto rateIndex = static_cast<std::size_t>(r);
  std::vector<BillLine> lines;
  switch (PanelOf(inputs, settings, bill)) {
    case BillPanel::kStandard: {
      lines.push_back(AmountLine(BASE_CHARGE_LABEL, rates.Cell(r, 1, 1, 1)));
      const std::int16_t steps = r == RATE_LARGE ? kSteps : kSteps - 1;
      for (std::int16_t step = 1; step <= steps; ++step) {
        BillLine line =
            PricedLine(ENERGY_CHARGE_LABEL, bill.firstBlockStepKwh[step], kKwh,
                       rates.Cell(r, 1, step, 3), kPerKwh, bill.firstBlockStepCharge[step]);
        line.block = 1;
        line.step = step;
        lines.push_back(line);
      }
      for (std::int16_t block = 2; block <= kBlocks; ++block) {
        BillLine line = PricedLine(ENERGY_CHARGE_LABEL, bill.blockKwh[block], kKwh,
                                   rates.Cell(r, block, 1, 3), kPerKwh, bill.blockCharge[block]);
        line.block = block;
        lines.push_back(line);
      }
      AddFuelAndExcessReactive(lines, STANDARD_ITEM_LABELS, inputs, settings,
                               rates.excessReactivePrice[rateIndex], bill);
      AddAdjustmentAndTax(lines, STANDARD_ITEM_LABELS, bill.rateAdjAmount, bill.salesTax);
      break;
    }
    case BillPanel::kShortcut: {
      const std::int16_t block = bill.shortcutBlock;
      const std::int16_t step = bill.shortcutStep;
      lines.push_back(AmountLine(CORRECTION_FACTOR_LABEL, bill.correctionFactor));
      lines.push_back(PricedLine(DEMAND_CHARGE_LABEL, inputs.billingDemandKw, kKw,
                                 rates.Cell(r, block, step, 2), kPerKw, bill.shortcutDemandCharge));
      lines.push_back(PricedLine(ENERGY_CHARGE_LABEL, inputs.energyKwh, kKwh,
                                 rates.Cell(r, block, step, 3), kPerKwh,
                                 bill.shortcutEnergyCharge));
      AddFuelAndExcessReactive(lines, SHORTCUT_ITEM_LABELS, inputs, settings,
                               rates.excessReactivePrice[rateIndex], bill);
      AddAdjustmentAndTax(lines, SHORTCUT_ITEM_LABELS, bill.rateAdjAmount, bill.salesTax);
      break;
    }
    case BillPanel::kMinimumBill:
      lines.push_back(AmountLine(BASE_CHARGE_LABEL, rates.Cell(r, 1, 1, 1)));
      lines.push_back(PricedLine(DEMAND_CHARGE_LABEL, bill.minBillDemandKw, kKw,
                                 rates.minBillDemandPrice[rateIndex], kPerKw,
                                 bill.minBillDemandCharge));
      AddFuelAndExcessReactive(lines, STANDARD_ITEM_LABELS, inputs, settings,
                               rates.excessReactivePrice[rateIndex], bill);
      AddAdjustmentAndTax(lines, STANDARD_ITEM_LABELS, bill.minBillRateAdjAmount,
                          bill.minBillSalesTax);
      break;
    case BillPanel::kHoursInMonth:
      lines.push_back(AmountLine(BASE_CHARGE_LABEL, rates.hlfBaseCharge));
      lines.push_back(PricedLine(DEMAND_CHARGE_LABEL, inputs.billingDemandKw, kKw,
                                 rates.hlfDemandPrice, kPerKw, bill.hlfDemandCharge));
      lines.push_back(PricedLine(ENERGY_CHARGE_LABEL, bill.billedEnergyKwh, kKwh,
                                 rates.hlfEnergyPrice, kPerKwh, bill.hlfEnergyCharge));
      AddFuelAndExcessReactive(lines, SHORTCUT_ITEM_LABELS, inputs, settings,
                               rates.excessReactivePrice[RATE_HLF], bill);
      AddAdjustmentAndTax(lines, SHORTCUT_ITEM_LABELS, bill.rateAdjAmount, bill.salesTax);
      break;
  }
  return lines;
}

}  // namespace torve
