#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace torve {

// What each of the two average costs is, said wherever both appear:
// averageCostCents, the worksheet's, is on the subtotal; the charts, the
// average-cost table and the PDF report's comparison take the payable total.
inline constexpr std::string_view AVERAGE_BEFORE_ADJUSTMENT_TEXT = "before adjustment and tax";
inline constexpr std::string_view AVERAGE_OF_BILL_PAID_TEXT = "of the bill paid";

// The amounts of a bill, in dollars unless said otherwise. Every
// recalculation overwrites it; the worksheet keeps the minimum-bill flag and
// the hours use in WorkingState as well, as its screens read them there.
struct BillResult {
  // Energy divided by billing demand.
  float hoursUse = 0;

  // Charges common to rates 1 to 3, and the minimum bill.
  double excessReactiveCharge = 0;
  double fuelCost = 0;
  double minBillDemandKw = 0;
  double minBillDemandCharge = 0;
  double minBillSubtotal = 0;
  double minBillRateAdjAmount = 0;
  double minBillSalesTax = 0;
  double minBillTotal = 0;

  // The method's bill.
  double subtotal = 0;
  double rateAdjAmount = 0;
  double salesTax = 0;
  double totalBill = 0;
  double averageCostCents = 0;

  // Standard method.
  double blockSizeKwh = 0;
  std::array<std::int32_t, 5> firstBlockStepKwh{};  // steps 1..4
  std::array<std::int32_t, 5> blockKwh{};           // blocks 2..4
  std::array<double, 5> firstBlockStepCharge{};     // steps 1..4
  std::array<double, 5> blockCharge{};              // blocks 2..4

  // Shortcut method.
  std::int16_t shortcutBlock = 0;
  std::int16_t shortcutStep = 0;
  double correctionFactor = 0;
  double shortcutDemandCharge = 0;
  double shortcutEnergyCharge = 0;

  // Hours-in-month rate.
  double loadFactorPercent = 0;
  double hlfDemandCharge = 0;
  double hlfEnergyCharge = 0;
  std::int32_t billedEnergyKwh = 0;

  // What the worksheet shows of the bill. minimumBill: rates 1 to 3, the
  // minimum bill is higher than the method's and is the bill; rate 4, the
  // energy of the 75 % load factor was billed. payableTotal: the Total Bill
  // shown, the minimum bill's total where it applies. averageCostShown: false
  // where the worksheet leaves the average cost blank (the minimum bill of
  // rates 1 to 3); averageCostCents stays the method's figure even then.
  bool minimumBill = false;
  double payableTotal = 0;
  bool averageCostShown = false;
};

}  // namespace torve
