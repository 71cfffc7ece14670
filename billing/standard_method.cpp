/*
 * Bills by the standard method, which spreads the energy over three hours-use blocks of 200 kWh
 * per kW of demand and a fourth for the rest, and splits the first block again into steps by kWh.
 * ComputeStandardBill prices each share, rounds it to the cent and adds the base charge, the fuel
 * cost and the excess reactive charge, the last two of which must already be in the bill.
 * ShowStandardBill draws the stored shares and charges but looks the prices up again, so it needs
 * the rate the bill was computed with.
 */
#include "billing/standard_method.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "billing/bill_arithmetic.h"
#include "billing/panel_writer.h"
#include "screen/number_text.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::int32_t kBlockKwhPerKw = 200;

// kWh sizes of the steps 1 to 3 of hours-use block 1; step 4 takes the rest.
struct StepSizes {
  std::int32_t first;
  std::int32_t second;
  std::int32_t third;
};
constexpr StepSizes kSmallSteps{25, 2975, 190000};
constexpr StepSizes kLargerSteps{3000, 7000, 190000};

constexpr std::string_view kEnergyChargeLabel = "2. Energy Charge";
constexpr std::string_view kFirstStepLabel = "   <200 x Billing Demand";
constexpr std::string_view kSecondStepOpening = "    (up to";
constexpr std::string_view kSecondStepClosing = " kWh)";
// Indexed by block number from 2 on; the lines of block 1 are labelled by step instead.
constexpr std::array<std::string_view, 5> kBlockLabels = {
    "", "", "   >200 x Billing Demand", "   >400 x Billing Demand", "   >600 x Billing Demand"};
constexpr std::size_t kStepLabelWidth = 24;

// Takes up to size kWh from left into one step.
std::int32_t TakeStep(std::int32_t& left, std::int32_t size) {
  // With 10000 kWh left and a size of 3000, 3000 is returned and 7000 stays; with 2000 left, all
  // of it is returned and the later steps get zero.
  if (left > size) {
    left -= size;
    return size;
  }
  const std::int32_t step = left;
  left = 0;
  return step;
}

double EnergyCharge(std::int32_t kwh, double price) {
  return RoundToCent(static_cast<long double>(kwh) * price);
}

// "    (up to <block size> kWh)" made up to 24 characters; a block size too
// long for the column is cut so that the quantity stays at column 27.
std::string SecondStepLabel(double blockSizeKwh) {
  // The fixed parts take 15 of the 24 characters, which leaves 9 for the number.
  std::string label =
      std::string(kSecondStepOpening) + NumberText(blockSizeKwh) + std::string(kSecondStepClosing);
  label.resize(kStepLabelWidth, ' ');
  return label;
}

}  // namespace

void ComputeStandardBill(Program& program) {
  const BillInputs& inputs = program.inputs;
  const RateData& rates = program.rates;
  BillResult& bill = program.bill;
  const std::int16_t r = inputs.selectedRate;
  const std::int32_t energy = inputs.energyKwh;

  // The product is formed in 64 bits, since 200 times a large demand can pass the 32-bit range.
  // Below, it is cast back to 32 bits only where the energy reaches it, so it fits.
  bill.blockSizeKwh =
      static_cast<double>(static_cast<std::int64_t>(kBlockKwhPerKw) * inputs.billingDemandKw);
  const std::int32_t first =
      energy < bill.blockSizeKwh ? energy : static_cast<std::int32_t>(bill.blockSizeKwh);
  // A demand of 50 kW makes blocks of 10000 kWh, so 35000 kWh splits into 10000, 10000, 10000 and
  // 5000. A demand of zero leaves all the energy to block 4.
  std::int32_t rest = energy - first;
  bill.blockKwh[2] =
      rest >= bill.blockSizeKwh ? static_cast<std::int32_t>(bill.blockSizeKwh) : rest;
  rest -= bill.blockKwh[2];
  bill.blockKwh[3] =
      rest >= bill.blockSizeKwh ? static_cast<std::int32_t>(bill.blockSizeKwh) : rest;
  bill.blockKwh[4] = rest - bill.blockKwh[3];

  const StepSizes& sizes = r == RATE_SMALL ? kSmallSteps : kLargerSteps;
  std::int32_t left = first;
  bill.firstBlockStepKwh[1] = TakeStep(left, sizes.first);
  bill.firstBlockStepKwh[2] = TakeStep(left, sizes.second);
  bill.firstBlockStepKwh[3] = TakeStep(left, sizes.third);
  bill.firstBlockStepKwh[4] = left;
  // Only the Large rate keeps a fourth step. For the others 250000 kWh in block 1 gives a step 3
  // of 190000 + 50000 = 240000; their panel has no line for step 4, so energy left there would be
  // charged without being shown.
  if (r != RATE_LARGE) {
    bill.firstBlockStepKwh[3] += bill.firstBlockStepKwh[4];
    bill.firstBlockStepKwh[4] = 0;
  }

  for (int step = 1; step <= 4; ++step) {
    bill.firstBlockStepCharge[step] =
        EnergyCharge(bill.firstBlockStepKwh[step], rates.Cell(r, 1, step, 3));
  }
  for (int block = 2; block <= 4; ++block) {
    bill.blockCharge[block] = EnergyCharge(bill.blockKwh[block], rates.Cell(r, block, 1, 3));
  }

  long double subtotal = 0;
  for (int step = 1; step <= 4; ++step) subtotal += bill.firstBlockStepCharge[step];
  for (int block = 2; block <= 4; ++block) subtotal += bill.blockCharge[block];
  subtotal += rates.Cell(r, 1, 1, 1);
  subtotal += bill.fuelCost;
  subtotal += bill.excessReactiveCharge;

  FinishBill(program, static_cast<double>(subtotal));
  SetMinimumBillFlag(program);
}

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

  // The fourth step of the Large rate pushes its total bill down to row 25; with three steps the
  // total is on row 24 and a blank row follows.
  const int steps = r == RATE_LARGE ? 4 : 3;
  for (int step = 1; step <= steps; ++step) {
    std::string label = step == 1   ? std::string(kFirstStepLabel)
                        : step == 2 ? SecondStepLabel(bill.blockSizeKwh)
                                    : std::string(kStepLabelWidth, ' ');
    panel.Quantity(row++,
                   {label, KWH_TIMES, PER_KWH_EQUALS, NumberText(bill.firstBlockStepKwh[step]),
                    NumberText(rates.Cell(r, 1, step, 3)), ENERGY_PRICE_PICTURE,
                    bill.firstBlockStepCharge[step]});
  }
  for (int block = 2; block <= 4; ++block) {
    panel.Quantity(row++, {kBlockLabels[block], KWH_TIMES, PER_KWH_EQUALS,
                           NumberText(bill.blockKwh[block]), NumberText(rates.Cell(r, block, 1, 3)),
                           ENERGY_PRICE_PICTURE, bill.blockCharge[block]});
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
