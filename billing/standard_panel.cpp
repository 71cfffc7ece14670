#include "billing/standard_panel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "billing/panel_writer.h"
#include "screen/number_text.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::string_view kEnergyChargeLabel = "2. Energy Charge";
constexpr std::string_view kFirstStepLabel = "   <200 x Billing Demand";
constexpr std::string_view kSecondStepOpening = "    (up to";
constexpr std::string_view kSecondStepClosing = " kWh)";
constexpr std::array<std::string_view, 5> kBlockLabels = {
    "", "", "   >200 x Billing Demand", "   >400 x Billing Demand", "   >600 x Billing Demand"};
constexpr std::size_t kStepLabelWidth = 24;

// "    (up to <block size> kWh)" made up to 24 characters; a block size too
// long for the column is cut so that the quantity stays at column 27.
std::string SecondStepLabel(double blockSizeKwh) {
  std::string label =
      std::string(kSecondStepOpening) + NumberText(blockSizeKwh) + std::string(kSecondStepClosing);
  label.resize(kStepLabelWidth, ' ');
  return label;
}

}  // namespace

void ShowStandardBill(Program& program) {
  const BillInputs& inputs = program.inputs;
  const RateData& rates = program.rates;
  const BillResult& bill = program.bill;
  const std::int16_t r = inputs.selectedRate;
  const auto rateIndex = static_cast<std::size_t>(r);
  PanelWriter panel(program);

  int row = PANEL_FIRST_ROW;
  panel.Blank(row++);
  panel.DollarLine(row++, BASE_CHARGE_LABEL, rates.Cell(r, 1, 1, 1));
  panel.Heading(row++, kEnergyChargeLabel, panel.labelAttribute());

  const int steps = r == RATE_LARGE ? 4 : 3;
  for (int step = 1; step <= steps; ++step) {
    std::string label = step == 1   ? std::string(kFirstStepLabel)
                        : step == 2 ? SecondStepLabel(bill.blockSizeKwh)
                                    : std::string(kStepLabelWidth, ' ');
    panel.Quantity(
        row++, {label, KWH_TIMES, PER_KWH_EQUALS, bill.firstBlockStepKwh[step],
                rates.Cell(r, 1, step, 3), ENERGY_PRICE_PICTURE, bill.firstBlockStepCharge[step]});
  }
  for (int block = 2; block <= 4; ++block) {
    panel.Quantity(row++,
                   {kBlockLabels[block], KWH_TIMES, PER_KWH_EQUALS, bill.blockKwh[block],
                    rates.Cell(r, block, 1, 3), ENERGY_PRICE_PICTURE, bill.blockCharge[block]});
  }
  panel.FuelAndExcessReactive(row, STANDARD_ITEM_LABELS, rates.excessReactivePrice[rateIndex]);
  row += 2;
  panel.RateAdjustment(row++, STANDARD_ITEM_LABELS.rateAdjustment, bill.rateAdjAmount);
  panel.SalesTax(row++, STANDARD_ITEM_LABELS.salesTax, bill.salesTax);
  panel.Rule(row++);
  panel.DollarLine(row++, TOTAL_BILL_LABEL, bill.totalBill);
  while (row <= PANEL_LAST_ROW) panel.Blank(row++);
}

}  // namespace torve
