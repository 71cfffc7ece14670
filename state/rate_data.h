#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "state/constants.h"

namespace torve {

// The components of a rate-table cell: a fixed amount (the base charge at block
// 1, step 1; the shortcut's correction factor at its block and step), the
// demand price, the energy price.
inline constexpr int COMPONENT_FIXED = 1;
inline constexpr int COMPONENT_DEMAND_PRICE = 2;
inline constexpr int COMPONENT_ENERGY_PRICE = 3;

// Indexed (rate, block, step, component); rates 1..3, blocks 1..4, steps 1..4,
// components COMPONENT_FIXED to COMPONENT_ENERGY_PRICE. All else stays 0.
using RateTable =
    std::array<std::array<std::array<std::array<double, COMPONENT_ENERGY_PRICE + 1>, 5>, 5>,
               RATE_LIST_SIZE>;

// The family's lists by rate number (rates 1..4, index 0 unused), sized as
// the family's records are.
inline constexpr std::size_t RATE_DATA_LIST_SIZE = 6;
template <typename T>
using RateDataList = std::array<T, RATE_DATA_LIST_SIZE>;

// The worksheet's short rate names by number (WorkingState::rateNames), room
// for ten rates.
using RateNames = std::array<std::string, 11>;

// The loaded rate family. Filled only by LoadRateFamily; fixed for the run.
struct RateData {
  RateTable rateTable{};
  RateDataList<double> excessReactivePrice{};       // dollars per RKVA, by rate 1..4
  RateDataList<double> minBillDemandPrice{};        // dollars per kW, by rate 1..4
  RateDataList<double> minBillDemandAllowanceKw{};  // kW, by rate 1..4
  RateDataList<std::string> rateScheduleNames{};    // by rate 1..4
  double hlfBaseCharge = 0;
  double hlfDemandPrice = 0;
  double hlfEnergyPrice = 0;
  std::string rateAdjName;
  double rateAdjPercent = 0;
  std::array<std::string, 8> familyFiles{};  // positions 1..7

  double& Cell(int rate, int block, int step, int component) {
    return rateTable[rate][block][step][component];
  }
  double Cell(int rate, int block, int step, int component) const {
    return rateTable[rate][block][step][component];
  }
  // A rate's base charge.
  double BaseCharge(int rate) const { return Cell(rate, 1, 1, COMPONENT_FIXED); }
};

}  // namespace torve
