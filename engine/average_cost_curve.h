#pragma once

#include <array>
#include <cstdint>

#include "state/bill_inputs.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// The hours uses of the average-cost curve: 0, 10, 20 ... 700.
inline constexpr std::int32_t CURVE_LAST_HOURS_USE = 700;
inline constexpr std::int32_t CURVE_HOURS_USE_STEP = 10;
inline constexpr std::size_t CURVE_POINT_COUNT = CURVE_LAST_HOURS_USE / CURVE_HOURS_USE_STEP + 1;

// One point: the bill of the energy hours use x billing demand.
struct CurvePoint {
  std::int32_t hoursUse = 0;
  std::int32_t energyKwh = 0;
  double totalBill = 0;         // the method's total, after adjustment and tax
  double averageCostCents = 0;  // of the total bill, cut down to two decimals; 0 for no energy
  bool minimumBill = false;
};

struct AverageCostCurve {
  std::int32_t billingDemandKw = 0;
  std::array<CurvePoint, CURVE_POINT_COUNT> points{};
};

// The bill of the inputs at every hours use of the curve, each priced exactly
// as the worksheet prices that energy (the inputs are normalised first, as the
// worksheet does). An energy beyond 32 bits, or a bill that is not finite,
// raises the overflow error (6).
AverageCostCurve ComputeAverageCostCurve(const RateData& rates, const BillInputs& inputs,
                                         const ProgramSettings& settings);

// Cents per kWh of a total bill, cut down to two decimals; 0 for no energy.
double TotalBillCentsPerKwh(double totalBill, std::int32_t energyKwh);

}  // namespace torve
