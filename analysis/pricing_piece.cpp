/*
 * Finds which part of a rate's price table a bill has reached, and puts the difference between two
 * such places into words. PricingPieceOf normalises the inputs, computes the bill and reads the
 * block, step and minimum-bill flag off the result, so the place follows the same calculation as
 * the price. PieceChanges compares two of these pieces field by field and returns one text per
 * difference.
 */
#include "analysis/pricing_piece.h"

#include "engine/bill_engine.h"
#include "state/constants.h"

namespace torve {

namespace {

// Step 0 means that the place has no step, so the block is named alone.
std::string PlaceText(std::int16_t block, std::int16_t step) {
  if (step > 0) return "block " + std::to_string(block) + ", step " + std::to_string(step);
  return "block " + std::to_string(block);
}

}  // namespace

PricingPiece PricingPieceOf(const RateData& rates, const BillInputs& inputs,
                            const ProgramSettings& settings) {
  const BillInputs normalised = NormalisedInputs(inputs);
  const BillResult bill = ComputeBill(rates, normalised, settings);
  PricingPiece piece;
  piece.rate = normalised.selectedRate;
  piece.allowed = AllowedRatesFor(normalised.billingDemandKw);
  piece.minimumBill = bill.minimumBill;
  // Comes before the method tests, so an HLF bill keeps block and step 0 under the shortcut method
  // too.
  if (piece.rate == RATE_HLF) return piece;
  if (settings.calcMethod == METHOD_SHORTCUT) {
    piece.shortcut = true;
    piece.block = bill.shortcutBlock;
    piece.step = bill.shortcutStep;
    return piece;
  }
  if (settings.calcMethod != METHOD_STANDARD) return piece;
  // Stands for a bill without energy, where neither search below finds anything: its next kWh
  // would be the first of block 1.
  piece.block = 1;
  piece.step = 1;
  // Searched from the top, because the highest block holding energy is where the last kWh lies.
  // With energy in blocks 1, 2 and 3 the piece is block 3, with step 0 since steps divide block 1
  // alone.
  for (std::int16_t block = 4; block >= 2; --block) {
    if (bill.blockKwh[static_cast<std::size_t>(block)] > 0) {
      piece.block = block;
      piece.step = 0;
      return piece;
    }
  }
  for (std::int16_t step = 4; step >= 1; --step) {
    if (bill.firstBlockStepKwh[static_cast<std::size_t>(step)] > 0) {
      piece.step = step;
      break;
    }
  }
  return piece;
}

// Equal pieces give an empty list. Names are looked up by rate number without a bounds check, so
// rateNames must reach RATE_HLF.
std::vector<std::string> PieceChanges(const PricingPiece& before, const PricingPiece& after,
                                      std::span<const std::string> rateNames) {
  std::vector<std::string> changes;
  const auto name = [&](std::int16_t rate) { return rateNames[static_cast<std::size_t>(rate)]; };
  for (std::int16_t rate = RATE_SMALL; rate <= RATE_HLF; ++rate) {
    const bool was = rate >= before.allowed.lowest && rate <= before.allowed.highest;
    const bool is = rate >= after.allowed.lowest && rate <= after.allowed.highest;
    if (!was && is) changes.push_back(name(rate) + " becomes allowed");
    if (was && !is) changes.push_back(name(rate) + " is no longer allowed");
  }
  // A block or step move is told only within one rate: after a change of rate, the block numbers
  // belong to different price tables.
  if (before.rate != after.rate) {
    changes.push_back("the rate moves from " + name(before.rate) + " to " + name(after.rate));
  } else if (before.block != after.block || before.step != after.step) {
    changes.push_back((after.shortcut ? "the shortcut prices from " : "the next kWh falls in ") +
                      PlaceText(after.block, after.step));
  }
  if (before.minimumBill != after.minimumBill) {
    const bool hlf = after.rate == RATE_HLF;
    const std::string what = hlf ? "the 75 % load factor energy" : "the minimum bill";
    changes.push_back(what + (after.minimumBill ? (hlf ? " is billed" : " applies")
                                                : (hlf ? " is no longer billed" : " ends")));
  }
  return changes;
}

}  // namespace torve
