#pragma once

#include <array>
#include <cstdint>

#include "state/bill_inputs.h"
#include "state/constants.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve::compare_testing {

// Prices of one rate of a made-up family. The standard method reads the base
// charge and the energy prices; the shortcut cells are left at 0.
struct FixtureRate {
  double baseCharge = 0;
  std::array<double, 4> stepPrices{};   // block 1, steps 1 to 4
  std::array<double, 3> blockPrices{};  // blocks 2 to 4
  double minBillDemandPrice = 0;
  double minBillAllowanceKw = 0;
};

// A rate priced flat at one energy price.
inline FixtureRate Flat(double baseCharge, double price) {
  return {baseCharge, {price, price, price, price}, {price, price, price}};
}

inline void SetRate(RateData& rates, std::int16_t rate, const FixtureRate& prices) {
  rates.Cell(rate, 1, 1, 1) = prices.baseCharge;
  for (int step = 1; step <= 4; ++step) {
    rates.Cell(rate, 1, step, 3) = prices.stepPrices[static_cast<std::size_t>(step - 1)];
  }
  for (int block = 2; block <= 4; ++block) {
    rates.Cell(rate, block, 1, 3) = prices.blockPrices[static_cast<std::size_t>(block - 2)];
  }
  rates.minBillDemandPrice[static_cast<std::size_t>(rate)] = prices.minBillDemandPrice;
  rates.minBillDemandAllowanceKw[static_cast<std::size_t>(rate)] = prices.minBillAllowanceKw;
}

inline BillInputs Customer(std::int32_t demandKw, std::int32_t energyKwh = 0) {
  BillInputs inputs;
  inputs.billingDemandKw = demandKw;
  inputs.billingDemandText = std::to_string(demandKw);
  inputs.energyKwh = energyKwh;
  inputs.energyText = std::to_string(energyKwh);
  return inputs;
}

inline ProgramSettings Settings(std::int16_t method = METHOD_STANDARD) {
  ProgramSettings settings;
  settings.calcMethod = method;
  return settings;
}

}  // namespace torve::compare_testing
