#pragma once

#include <cstdint>

#include "state/bill_result.h"

namespace torve {

// Money arithmetic shared by every method. Formulas take long double
// intermediates; each result is stored as a double.

// floor(amount x 100 + 0.5) / 100: to the cent, halves up, floor also below 0.
double RoundToCent(long double amount);

// floor(percent x subtotal) / 100: the adjustment is cut down to the cent.
double RateAdjustment(double percent, double subtotal);

// floor((subtotal - adjustment) x taxPercent + 0.5) / 100.
double SalesTax(double subtotal, double adjustment, double taxPercent);

// Cents per kWh of the subtotal, to one decimal; 0 for no energy.
double AverageCostCents(double subtotal, std::int32_t energyKwh);

// Rate adjustment, sales tax, total and average cost of a method's subtotal.
void FinishBill(BillResult& bill, double subtotal, double rateAdjPercent, double taxPercent,
                std::int32_t energyKwh);

// The minimum bill of rates 1 to 3 applies when it is higher than the method's
// subtotal (equal subtotals leave the method's bill).
inline bool MinimumBillApplies(const BillResult& bill) {
  return bill.minBillSubtotal > bill.subtotal;
}

}  // namespace torve
