#pragma once

#include <cstdint>

#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// The payable total of the inputs in cents as shown.
std::int64_t PayableCents(const RateData& rates, const BillInputs& inputs,
                          const ProgramSettings& settings);

// The inputs with one number changed (its text too) and normalised again; the
// rate moves into what a new demand allows.
BillInputs WithEnergy(BillInputs inputs, std::int32_t energyKwh);
BillInputs WithDemand(BillInputs inputs, std::int32_t billingDemandKw);
BillInputs WithExcessReactive(BillInputs inputs, float excessReactiveRkva);

// The largest numbers the analyses try: what the worksheet's fields hold.
struct InputLimits {
  std::int32_t mostDemandKw = 0;
  std::int32_t mostEnergyKwh = 0;
};

}  // namespace torve
