#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace torve {

// What the crossing search needs to know of one bill at a whole kWh.
struct BillPoint {
  // The payable total in cents, exactly as the worksheet shows it.
  std::int64_t payableCents = 0;
  // Energies with the same formula number are priced by one formula that is
  // linear in the energy up to cent roundings (same blocks, steps or class).
  // The number never decreases as the energy grows.
  std::int32_t formula = 0;
  // Bills with a minimum bill: the method's subtotal less the minimum bill's
  // subtotal, in dollars. The minimum bill applies below 0.
  bool hasMinimumBill = false;
  double minimumBillMargin = 0;
};

// One bill as a function of energy.
struct BillCurve {
  std::function<BillPoint(std::int32_t energyKwh)> at;
  // How far the payable total, in cents, may stray from a straight line on
  // energies of one formula and one minimum-bill state (the cent roundings).
  double noiseCents = 0;
};

// An energy at which the cheaper of two bills changes, and which is cheaper
// from there on.
struct Crossing {
  std::int32_t energyKwh = 0;
  bool secondCheaperFrom = false;

  friend bool operator==(const Crossing&, const Crossing&) = default;
};

// A stretch of energies, both ends included, on which two bills cost the same.
struct EqualRange {
  std::int32_t fromKwh = 0;
  std::int32_t toKwh = 0;

  friend bool operator==(const EqualRange&, const EqualRange&) = default;
};

// What the search finds: the crossings and the long stretches of equal totals
// it did not price energy by energy.
struct CrossingResult {
  std::vector<Crossing> crossings;
  std::vector<EqualRange> equalRanges;
};

// Every energy E from 1 to maxEnergyKwh at which cheaper(E) differs from
// cheaper(E - 1). cheaper(E) is the first bill when its payable total is lower,
// the second when it is higher, and cheaper(E - 1) when they are equal; a tie
// at energy 0 counts as the first. The answer equals a scan of every energy,
// but only the energies near piece edges and near crossings are priced.
//
// A stretch longer than LONGEST_SCANNED_STRETCH on which the totals stay
// within their roundings of each other (equal prices, or prices too small to
// move the cents) is not scanned: it is priced at STRETCH_SAMPLES even steps,
// a change of sign between two samples is narrowed down by halving, two equal
// samples are taken as equal all the way between them and two samples of one
// sign as that sign. Such a stretch of equal totals is reported once, as an
// EqualRange. So a search prices at most a few thousand bills a piece, at any
// energy and price scale.
inline constexpr std::int64_t LONGEST_SCANNED_STRETCH = 8192;
inline constexpr std::int64_t STRETCH_SAMPLES = 64;
CrossingResult SearchCrossings(const BillCurve& first, const BillCurve& second,
                               std::int32_t maxEnergyKwh);
// The crossings of SearchCrossings.
std::vector<Crossing> FindCrossings(const BillCurve& first, const BillCurve& second,
                                    std::int32_t maxEnergyKwh);

// The same by pricing every energy from 0 to maxEnergyKwh: the reference the
// search is checked against.
std::vector<Crossing> ScanCrossings(const BillCurve& first, const BillCurve& second,
                                    std::int32_t maxEnergyKwh);

}  // namespace torve
