#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "state/bill_result.h"

namespace torve {

// Money arithmetic shared by every method. Formulas take long double
// intermediates; each result is stored as a double.

// The largest whole number not above x, exactly as std::floor gives it, but
// without switching the x87 rounding mode twice as floorl does (that switch is
// most of a bill's time). Where long double has a 64-bit mantissa, adding and
// taking away 2^63 rounds a smaller magnitude to a whole number; larger,
// infinite and NaN values go to std::floor.
inline long double Floor(long double x) {
  if constexpr (std::numeric_limits<long double>::digits == 64) {
    constexpr long double kTwoTo63 = 9223372036854775808.0L;
    if (x > -kTwoTo63 && x < kTwoTo63) {
      if (x == 0) return x;  // keeps the sign of a zero
      const long double whole = x >= 0 ? (x + kTwoTo63) - kTwoTo63 : (x - kTwoTo63) + kTwoTo63;
      return whole > x ? whole - 1 : whole;
    }
  }
  return std::floor(x);
}

// The helpers below are inline: a bill calls them a dozen times, and a batch
// prices millions of bills.

// floor(cents + 0.5) / 100: an amount already counted in cents to the whole
// cent, halves up, floor also below 0, in dollars, kept in long double. For
// the charges whose formula scales by 100 before the price (demand x 100 x
// price rounds differently from demand x price x 100) and for sums that go on
// in long double (a double in between would move their last bits).
inline long double DollarsOfCentsHalfUp(long double cents) {
  return Floor(cents + 0.5L) / 100;
}

// The same of an amount in dollars: floor(amount x 100 + 0.5) / 100.
inline double RoundToCent(long double amount) {
  return static_cast<double>(DollarsOfCentsHalfUp(amount * 100));
}

// floor(percent x subtotal) / 100: the adjustment is cut down to the cent.
inline double RateAdjustment(double percent, double subtotal) {
  return static_cast<double>(Floor(static_cast<long double>(percent) * subtotal) / 100);
}

// floor((subtotal - adjustment) x taxPercent + 0.5) / 100.
inline double SalesTax(double subtotal, double adjustment, double taxPercent) {
  const long double taxed = static_cast<long double>(subtotal) - adjustment;
  return static_cast<double>(Floor(taxed * taxPercent + 0.5L) / 100);
}

// Cents per kWh of the subtotal, to one decimal; 0 for no energy.
inline double AverageCostCents(double subtotal, std::int32_t energyKwh) {
  if (energyKwh == 0) return 0;
  const long double perKwh = 1000.0L / energyKwh * subtotal;
  return static_cast<double>(Floor(perKwh + 0.5L) / 10);
}

// Cents per kWh of the payable total, unrounded: what the pictures draw and
// print (the PDF's picture and the chart's scale do their own rounding).
// AverageCostCents is the worksheet's figure (of the subtotal, to a tenth);
// TotalBillCentsPerKwh the table's (of the total bill, cut to two decimals).
inline double PaidCentsPerKwh(double payableTotal, std::int32_t energyKwh) {
  return payableTotal / energyKwh * 100;
}

// Whether the average cost stands beside a bill: always on HLF, whose own
// minimum is part of its bill; on the others, unless the minimum bill applies.
inline bool AverageCostShownFor(bool minimumBill, bool hoursInMonthRate) {
  return hoursInMonthRate || !minimumBill;
}

// Rate adjustment, sales tax, total and average cost of a method's subtotal.
inline void FinishBill(BillResult& bill, double subtotal, double rateAdjPercent, double taxPercent,
                       std::int32_t energyKwh) {
  bill.subtotal = subtotal;
  bill.rateAdjAmount = RateAdjustment(rateAdjPercent, subtotal);
  bill.salesTax = SalesTax(subtotal, bill.rateAdjAmount, taxPercent);
  bill.totalBill =
      static_cast<double>(static_cast<long double>(subtotal) - bill.rateAdjAmount + bill.salesTax);
  bill.averageCostCents = AverageCostCents(subtotal, energyKwh);
}

// The minimum bill of rates 1 to 3 applies when it is higher than the method's
// subtotal (equal subtotals leave the method's bill).
inline bool MinimumBillApplies(const BillResult& bill) {
  return bill.minBillSubtotal > bill.subtotal;
}

}  // namespace torve
