#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/varied_bill.h"
#include "engine/rate_eligibility.h"

namespace torve {

// Where a bill stands in its rate: what decides the price of its next kWh
// and its next kW. Two bills in the same piece are priced by the same cells.
struct PricingPiece {
  std::int16_t rate = 0;       // the rate the bill is priced at
  AllowedRates allowed{0, 0};  // the eligibility band of its demand
  // Standard method: the block (1 to 4) of the last kWh and, in block 1, its
  // step; shortcut method: the cell's block and step; HLF: 0.
  std::int16_t block = 0;
  std::int16_t step = 0;
  bool shortcut = false;     // the block and step are the shortcut's cell
  bool minimumBill = false;  // the minimum bill (HLF: the 75 % load factor energy) is billed

  bool operator==(const PricingPiece& other) const {
    return rate == other.rate && allowed.lowest == other.allowed.lowest &&
           allowed.highest == other.allowed.highest && block == other.block && step == other.step &&
           shortcut == other.shortcut && minimumBill == other.minimumBill;
  }
};

PricingPiece PricingPieceOf(const RateData& rates, const BillInputs& inputs,
                            const ProgramSettings& settings);

// What is different between two pieces, one text a change: "the next kWh falls in block 2",
// "the minimum bill ends", "Medium becomes allowed", "the rate moves from
// Small to Medium". rateNames: the names by rate number, 1 to 4 at least.
std::vector<std::string> PieceChanges(const PricingPiece& before, const PricingPiece& after,
                                      std::span<const std::string> rateNames);

}  // namespace torve
