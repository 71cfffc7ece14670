#include "billing/standard_panel.h"

#include <array>
#include <string>
#include <string_view>

#include "billing/panel_writer.h"
#include "screen/number_text.h"

namespace torve {

namespace {

constexpr std::string_view kEnergyChargeLabel = "2. Energy Charge";
constexpr std::string_view kFirstStepLabel = "   <200 x Billing Demand";
constexpr std::string_view kSecondStepOpening = "    (up to";
constexpr std::string_view kSecondStepClosing = " kWh)";
constexpr std::array<std::string_view, 5> kBlockLabels = {
    "", "", "   >200 x Billing Demand", "   >400 x Billing Demand", "   >600 x Billing Demand"};
constexpr std::size_t kStepLabelWidth = 24;
constexpr std::string_view kLaterStepLabel = "                        ";
static_assert(kLaterStepLabel.size() == kStepLabelWidth);

// "    (up to <block size> kWh)" made up to 24 characters; a block size too
// long for the column is cut so that the quantity stays at column 27.
std::string SecondStepLabel(double blockSizeKwh) {
  std::string label =
      std::string(kSecondStepOpening) + NumberText(blockSizeKwh) + std::string(kSecondStepClosing);
  label.resize(kStepLabelWidth, ' ');
  return label;
}

// An energy line under the label of its block, or of its step of block 1.
void EnergyLine(PanelWriter& panel, int row, const BillLine& line, double blockSizeKwh) {
  if (line.block > 1) {
    panel.Priced(row, line, kBlockLabels[static_cast<std::size_t>(line.block)]);
  } else if (line.step == 1) {
    panel.Priced(row, line, kFirstStepLabel);
  } else if (line.step == 2) {
    panel.Priced(row, line, SecondStepLabel(blockSizeKwh));
  } else {
    panel.Priced(row, line, kLaterStepLabel);
  }
}

}  // namespace

void ShowStandardBill(Program& program) {
  const BillResult& bill = program.bill;
  const BillLines lines =
      BillLinesOf(BillPanel::kStandard, program.rates, program.inputs, program.settings, bill);
  PanelWriter panel(program);

  int row = PANEL_FIRST_ROW;
  panel.Blank(row++);
  for (const BillLine& line : lines) {
    if (line.item != BillItem::kEnergyCharge) {
      panel.Line(row++, line);
      continue;
    }
    if (line.block == 1 && line.step == 1) {
      panel.Heading(row++, kEnergyChargeLabel, panel.labelAttribute());
    }
    EnergyLine(panel, row++, line, bill.blockSizeKwh);
  }
  panel.Rule(row++);
  panel.DollarLine(row++, TOTAL_BILL_LABEL, bill.totalBill);
  while (row <= PANEL_LAST_ROW) panel.Blank(row++);
}

}  // namespace torve
