#pragma once

#include <array>
#include <string>

namespace torve {

// Indexed (rate, block, step, component); rates 1..3, blocks 1..4, steps 1..4,
// components 1 fixed amount, 2 demand price, 3 energy price. All else stays 0.
using RateTable = std::array<std::array<std::array<std::array<double, 4>, 5>, 5>, 5>;

// The loaded rate family. Filled only by LoadRateFamily; fixed for the run.
struct RateData {
  RateTable rateTable{};
  std::array<double, 6> excessReactivePrice{};       // dollars per RKVA, by rate 1..4
  std::array<double, 6> minBillDemandPrice{};        // dollars per kW, by rate 1..4
  std::array<double, 6> minBillDemandAllowanceKw{};  // kW, by rate 1..4
  std::array<std::string, 6> rateScheduleNames{};    // by rate 1..4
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
};

}  // namespace torve
