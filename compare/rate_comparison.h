#pragma once

#include <cstdint>
#include <vector>

#include "compare/break_even.h"
#include "engine/rate_method.h"
#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// One rate under one method, with its bill for the customer's inputs.
struct RateOption {
  std::int16_t rate = 0;
  std::int16_t method = 0;  // METHOD_STANDARD, METHOD_SHORTCUT or HLF_OWN_METHOD
  bool eligible = false;    // the billing demand allows the rate
  BillResult bill;          // only for an eligible rate
  std::int64_t payableCents = 0;
};

// The break-even energies of one pair of eligible rates under one method.
struct RatePair {
  std::int16_t firstRate = 0;
  std::int16_t secondRate = 0;
  std::int16_t method = 0;  // METHOD_STANDARD or METHOD_SHORTCUT
  std::vector<BreakEvenEnergy> breakEvens;
};

// Every rate of the family under both methods (HLF once), for the customer's
// inputs as the worksheet holds them.
struct RateComparison {
  std::int32_t billingDemandKw = 0;  // as the worksheet normalises it
  std::int32_t energyKwh = 0;
  std::vector<RateOption> options;  // one per RATE_METHODS entry, in its order
  int cheapest = -1;                // the first eligible option of the lowest total
  int selected = -1;                // the worksheet's own rate and method; -1 under neither method
  std::int64_t selectedCents = 0;   // the worksheet's own payable total
  std::int64_t savingCents = 0;     // the worksheet's total less the cheapest
  std::vector<RatePair> pairs;      // each pair of eligible rates under each method
};

// The options, the cheapest and, when asked, the break-even energies of every
// pair. Raises the overflow error (6) where a bill cannot be priced.
RateComparison CompareRates(const RateData& rates, const BillInputs& inputs,
                            const ProgramSettings& settings, bool withBreakEvens);

// The option that is the worksheet's own rate and method.
bool IsWorksheetChoice(const RateOption& option, const BillInputs& inputs,
                       const ProgramSettings& settings);

// Makes an option the worksheet's rate and method (rate 4 keeps the method).
void TakeOption(const RateOption& option, BillInputs& inputs, ProgramSettings& settings);

}  // namespace torve
