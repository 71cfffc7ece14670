/*
 * Turns the inputs and one rate's prices into the figures shared by the standard and shortcut
 * bills, together with a complete minimum bill. The steps build on each other through the bill
 * record: the minimum subtotal needs the fuel cost and demand charge, the tax needs the subtotal
 * and its adjustment, and the total needs all three.
 */
#include "engine/common_charges.h"

#include <cmath>

#include "engine/bill_arithmetic.h"

namespace torve {

float HoursUse(std::int32_t energyKwh, std::int32_t billingDemandKw) {
  return static_cast<float>(static_cast<long double>(energyKwh) / billingDemandKw);
}

void ComputeCommonCharges(const RateData& rates, const BillInputs& inputs, double fcrRate,
                          BillResult& bill) {
  const auto r = static_cast<std::size_t>(inputs.selectedRate);

  bill.hoursUse = HoursUse(inputs.energyKwh, inputs.billingDemandKw);
  bill.excessReactiveCharge = static_cast<double>(
      static_cast<long double>(inputs.excessReactiveRkva) * rates.excessReactivePrice[r]);
  bill.fuelCost = RoundToCent(static_cast<long double>(inputs.energyKwh) * fcrRate);

  // Demand within the allowance costs nothing: 40 kW against an allowance of 50 gives -10, which
  // is billed as 0 instead of becoming a credit.
  const double demandOverAllowance =
      static_cast<double>(inputs.billingDemandKw - rates.minBillDemandAllowanceKw[r]);
  bill.minBillDemandKw = demandOverAllowance < 0 ? 0 : demandOverAllowance;
  bill.minBillDemandCharge = static_cast<double>(
      static_cast<long double>(rates.minBillDemandPrice[r]) * bill.minBillDemandKw);
  // The two charges are rounded as one sum, so 1.004 and 1.004 give 2.01, where rounding each
  // first would give 2.00.
  const long double demandAndReactive = DollarsOfCentsHalfUp(
      (static_cast<long double>(bill.minBillDemandCharge) + bill.excessReactiveCharge) * 100);
  bill.minBillSubtotal = static_cast<double>(demandAndReactive + bill.fuelCost +
                                             rates.BaseCharge(inputs.selectedRate));
  bill.minBillRateAdjAmount = RateAdjustment(rates.rateAdjPercent, bill.minBillSubtotal);
  bill.minBillSalesTax =
      SalesTax(bill.minBillSubtotal, bill.minBillRateAdjAmount, inputs.taxPercent);
  // The adjustment is subtracted, so a positive amount lowers the total.
  bill.minBillTotal = static_cast<double>(static_cast<long double>(bill.minBillSubtotal) -
                                          bill.minBillRateAdjAmount + bill.minBillSalesTax);
}

}  // namespace torve
