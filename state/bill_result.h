#pragma once

#include <array>
#include <cstdint>

namespace torve {

// The amounts of the current bill, in dollars unless said otherwise. Every
// recalculation overwrites it. The minimum-bill flag lives in WorkingState.
struct BillResult {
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
};

}  // namespace torve
