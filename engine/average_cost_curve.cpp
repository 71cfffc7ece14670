/*
 * Samples the bill at evenly spaced hours uses for the customer's demand and derives the average
 * cost per kWh at each point.
 */
#include "engine/average_cost_curve.h"

#include <cmath>
#include <limits>

#include "engine/bill_arithmetic.h"
#include "engine/bill_engine.h"
#include "platform/runtime_error.h"

namespace torve {

namespace {

// The energy of a point as a 32-bit product; a demand too large for it is an overflow.
std::int32_t PointEnergy(std::int32_t hoursUse, std::int32_t billingDemandKw) {
  // Widened before multiplying, so the range test sees the true product. An energy out of range
  // raises the error and is not capped.
  const std::int64_t energy = static_cast<std::int64_t>(hoursUse) * billingDemandKw;
  if (energy > std::numeric_limits<std::int32_t>::max() ||
      energy < std::numeric_limits<std::int32_t>::min()) {
    throw RuntimeError(kErrorOverflow);
  }
  return static_cast<std::int32_t>(energy);
}

}  // namespace

double TotalBillCentsPerKwh(double totalBill, std::int32_t energyKwh) {
  if (energyKwh == 0) return 0;
  // The factor 10,000 turns dollars into hundredths of a cent, which Floor cuts to a whole number:
  // $123.45 over 1,000 kWh gives 1234.5, then 1234, then 12.34 cents.
  return static_cast<double>(Floor(static_cast<long double>(totalBill) / energyKwh * 10000) / 100);
}

AverageCostCurve ComputeAverageCostCurve(const RateData& rates, const BillInputs& inputs,
                                         const ProgramSettings& settings) {
  // Only the energy of this copy changes from point to point; demand, rate and the rest stay as
  // normalised.
  BillInputs point = NormalisedInputs(inputs);
  AverageCostCurve curve;
  curve.billingDemandKw = point.billingDemandKw;
  for (std::size_t i = 0; i < CURVE_POINT_COUNT; ++i) {
    CurvePoint& p = curve.points[i];
    // Point 0 has no energy, so its average cost is 0 even when its bill is not.
    p.hoursUse = static_cast<std::int32_t>(i) * CURVE_HOURS_USE_STEP;
    p.energyKwh = PointEnergy(p.hoursUse, point.billingDemandKw);
    point.energyKwh = p.energyKwh;
    const BillResult bill = ComputeBill(rates, point, settings);
    p.totalBill = bill.totalBill;
    p.averageCostCents = TotalBillCentsPerKwh(bill.totalBill, p.energyKwh);
    p.minimumBill = bill.minimumBill;
    // An infinite or not-a-number average abandons the whole curve, so no partial curve is
    // returned.
    if (!std::isfinite(p.averageCostCents)) throw RuntimeError(kErrorOverflow);
  }
  return curve;
}

}  // namespace torve
