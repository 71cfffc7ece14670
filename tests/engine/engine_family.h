#pragma once

#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve::engine_testing {

// A small made-up family: every cell of a rate holds the rate's prices, so a
// bill's amounts are easy to work out by hand. Energy 0.10, 0.09, 0.08 dollars
// per kWh in blocks 1 to 3 and 0.07 above; base charges 10, 40, 90; the
// shortcut's demand price 2 outside block 1; minimum bills of 3 dollars per kW
// above 5, 30 and 500 kW; HLF 800 + 9 per kW + 0.04 per kWh; 2 % adjustment.
inline RateData EngineFamily() {
  RateData rates;
  const double baseCharges[4] = {0, 10, 40, 90};
  const double allowances[4] = {0, 5, 30, 500};
  const double blockPrices[5] = {0, 0.10, 0.09, 0.08, 0.07};
  for (int rate = 1; rate <= 3; ++rate) {
    for (int block = 1; block <= 4; ++block) {
      for (int step = 1; step <= 4; ++step) {
        rates.Cell(rate, block, step, 1) = baseCharges[rate];
        rates.Cell(rate, block, step, 2) = block == 1 ? 0 : 2;
        rates.Cell(rate, block, step, 3) = blockPrices[block];
      }
    }
    rates.minBillDemandPrice[rate] = 3;
    rates.minBillDemandAllowanceKw[rate] = allowances[rate];
  }
  for (int rate = 1; rate <= 4; ++rate) rates.excessReactivePrice[rate] = 1;
  rates.hlfBaseCharge = 800;
  rates.hlfDemandPrice = 9;
  rates.hlfEnergyPrice = 0.04;
  rates.rateAdjName = "Credit";
  rates.rateAdjPercent = 2;
  return rates;
}

inline ProgramSettings EngineSettings(std::int16_t calcMethod = 1) {
  ProgramSettings settings;
  settings.calcMethod = calcMethod;
  settings.fcrRate = 0.01;
  return settings;
}

}  // namespace torve::engine_testing
