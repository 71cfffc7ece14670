/*
 * Takes a subtotal through rate adjustment, sales tax, total and average cost. FinishBill fixes
 * the order, because the tax and the total both need the adjustment, which is subtracted.
 */
#include "engine/bill_arithmetic.h"

#include <cmath>

namespace torve {

double RoundToCent(long double amount) {
  return static_cast<double>(Floor(amount * 100 + 0.5L) / 100);
}

double RateAdjustment(double percent, double subtotal) {
  // Percent times dollars is already cents, so 5 percent of 10.50 gives 52.5, cut to 52, stored as
  // 0.52.
  return static_cast<double>(Floor(static_cast<long double>(percent) * subtotal) / 100);
}

double SalesTax(double subtotal, double adjustment, double taxPercent) {
  const long double taxed = static_cast<long double>(subtotal) - adjustment;
  return static_cast<double>(Floor(taxed * taxPercent + 0.5L) / 100);
}

double AverageCostCents(double subtotal, std::int32_t energyKwh) {
  if (energyKwh == 0) return 0;
  // Counts tenths of a cent: 500 kWh for 43.21 gives 86.42, then 86, then 8.6.
  const long double perKwh = 1000.0L / energyKwh * subtotal;
  return static_cast<double>(Floor(perKwh + 0.5L) / 10);
}

void FinishBill(BillResult& bill, double subtotal, double rateAdjPercent, double taxPercent,
                std::int32_t energyKwh) {
  bill.subtotal = subtotal;
  bill.rateAdjAmount = RateAdjustment(rateAdjPercent, subtotal);
  bill.salesTax = SalesTax(subtotal, bill.rateAdjAmount, taxPercent);
  bill.totalBill =
      static_cast<double>(static_cast<long double>(subtotal) - bill.rateAdjAmount + bill.salesTax);
  bill.averageCostCents = AverageCostCents(subtotal, energyKwh);
}

}  // namespace torve
