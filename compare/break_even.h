#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compare/crossing_search.h"
#include "state/bill_inputs.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// Break-even energies of two rates: where the cheaper of the two changes as
// the customer's energy grows, every other input staying as typed.
//
// For rates A and B under one method (rate 4, HLF, has one method of its own
// and takes the hours in month typed), cheaper(E) is A when A's payable total
// (the Total Bill the worksheet shows, compared in cents as shown) is lower,
// B when it is higher, and cheaper(E - 1) when they are equal; a tie at
// E = 0 counts as A. Each whole kWh E from 1 to MostBreakEvenEnergy(demand)
// at which cheaper(E) differs from cheaper(E - 1) is a break-even energy.

struct BreakEvenEnergy {
  std::int16_t firstRate = 0;    // A
  std::int16_t secondRate = 0;   // B
  std::int16_t method = 0;       // the method of the rates 1 to 3 of the pair
  std::int32_t energyKwh = 0;    // E
  double hoursUse = 0;           // E / billing demand
  std::int16_t cheaperFrom = 0;  // the rate that is cheaper from E on

  friend bool operator==(const BreakEvenEnergy&, const BreakEvenEnergy&) = default;
};

// A 31-day month at full demand, 744 kWh per kW, within the 32-bit energy.
std::int32_t MostBreakEvenEnergy(std::int32_t billingDemandKw);

// The break-even energies of rates A and B, in increasing energy, at the
// billing demand of inputs (normalised as the worksheet does; the energy typed
// is not used). Both rates must be ones the demand allows. Raises the overflow
// error (6) where a bill of the range cannot be priced. equalRanges, when
// given, receives the long stretches on which both cost the same, found
// without pricing each of their energies (see SearchCrossings).
std::vector<BreakEvenEnergy> FindBreakEvens(const RateData& rates, const BillInputs& inputs,
                                            const ProgramSettings& settings, std::int16_t firstRate,
                                            std::int16_t secondRate, std::int16_t method,
                                            std::vector<EqualRange>* equalRanges = nullptr);

// "equal from 1,000 to 2,000,000 kWh"
std::string EqualRangeText(const EqualRange& range);

}  // namespace torve
