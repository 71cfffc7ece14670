#include "compare/crossing_search.h"

#include <algorithm>
#include <cmath>

namespace torve {

namespace {

// How far a minimum-bill margin may stray from a straight line, in dollars: the
// method subtotal's cent roundings, with room to spare.
constexpr double kMarginNoiseDollars = 0.05;

// Pieces this short are priced energy by energy.
constexpr std::int64_t kShortPiece = 4;

// The halvings one unscanned stretch may spend on changes of sign between its
// samples; past them a gap takes the state of its lower end (totals that
// flip on every cent rounding have no single break-even energy to find).
constexpr std::int64_t kMostHalvings = 256;

using Energy = std::int64_t;  // wide enough to step past the last energy

enum class Cheaper { kUnknown, kFirst, kSecond, kEqual };

// Energies lo to hi, both included; empty when lo > hi.
struct Span {
  Energy lo;
  Energy hi;
  bool empty() const { return lo > hi; }
};

// A stretch of energies: priced one by one, or known to favour one bill.
struct Region {
  Span span;
  bool priced;
  Cheaper cheaper;
};

// Where a value that is linear up to bound between (c, vc) and (e, ve) may lie
// within bound of 0: outside that span its sign is the sign of the line.
Span NearZero(Energy c, double vc, Energy e, double ve, double bound) {
  if (std::abs(vc) <= bound && std::abs(ve) <= bound) return {c, e};
  const double slope = (ve - vc) / static_cast<double>(e - c);
  if (slope == 0) return std::abs(vc) <= bound ? Span{c, e} : Span{c, c - 1};
  double from = static_cast<double>(c) + (-bound - vc) / slope;
  double to = static_cast<double>(c) + (bound - vc) / slope;
  if (from > to) std::swap(from, to);
  if (to < static_cast<double>(c) - 1 || from > static_cast<double>(e) + 1) return {c, c - 1};
  const Energy lo = std::max(c, static_cast<Energy>(std::floor(from)) - 1);
  const Energy hi = std::min(e, static_cast<Energy>(std::ceil(to)) + 1);
  return {lo, hi};
}

Cheaper SignOf(double difference) {
  return difference < 0 ? Cheaper::kFirst : Cheaper::kSecond;
}

BillPoint At(const BillCurve& curve, Energy energy) {
  return curve.at(static_cast<std::int32_t>(energy));
}

// Adds to starts every energy in (lo, hi] whose formula differs from the one
// before it; the formula never decreases, so equal ends mean none between.
void AddFormulaStarts(const BillCurve& curve, Energy lo, std::int32_t loFormula, Energy hi,
                      std::int32_t hiFormula, std::vector<Energy>& starts) {
  while (loFormula != hiFormula) {
    if (hi - lo == 1) {
      starts.push_back(hi);
      return;
    }
    const Energy mid = lo + (hi - lo) / 2;
    const std::int32_t midFormula = At(curve, mid).formula;
    AddFormulaStarts(curve, lo, loFormula, mid, midFormula, starts);
    lo = mid;
    loFormula = midFormula;
  }
}

std::vector<Energy> FormulaStarts(const BillCurve& curve, Energy last) {
  std::vector<Energy> starts{0};
  if (last > 0) {
    AddFormulaStarts(curve, 0, At(curve, 0).formula, last, At(curve, last).formula, starts);
  }
  return starts;
}

class RegionBuilder {
 public:
  RegionBuilder(const BillCurve& first, const BillCurve& second)
      : first_(first),
        second_(second),
        bound_(2 * (std::abs(first.noiseCents) + std::abs(second.noiseCents)) + 1) {}

  // A stretch on which both bills keep one formula.
  void AddPiece(Span piece) {
    if (piece.hi - piece.lo < kShortPiece) {
      Priced(piece);
      return;
    }
    const BillPoint firstLo = At(first_, piece.lo);
    const BillPoint firstHi = At(first_, piece.hi);
    const BillPoint secondLo = At(second_, piece.lo);
    const BillPoint secondHi = At(second_, piece.hi);
    std::vector<Span> switches;
    AddMinimumBillSwitch(piece, firstLo, firstHi, switches);
    AddMinimumBillSwitch(piece, secondLo, secondHi, switches);
    std::sort(switches.begin(), switches.end(),
              [](const Span& a, const Span& b) { return a.lo < b.lo; });

    Energy cursor = piece.lo;
    for (const Span& window : switches) {
      if (window.hi < cursor) continue;
      if (window.lo > cursor) AddLinear({cursor, window.lo - 1});
      const Energy from = std::max(cursor, window.lo);
      Priced({from, window.hi});
      cursor = window.hi + 1;
    }
    if (cursor <= piece.hi) AddLinear({cursor, piece.hi});
  }

  const std::vector<Region>& regions() const { return regions_; }

 private:
  // Where the minimum bill may start or stop applying inside the piece.
  static void AddMinimumBillSwitch(Span piece, const BillPoint& lo, const BillPoint& hi,
                                   std::vector<Span>& switches) {
    if (!lo.hasMinimumBill) return;
    const Span window = NearZero(piece.lo, lo.minimumBillMargin, piece.hi, hi.minimumBillMargin,
                                 kMarginNoiseDollars);
    if (!window.empty()) switches.push_back(window);
  }

  // A stretch on which both totals are linear up to their noise.
  void AddLinear(Span stretch) {
    if (stretch.hi - stretch.lo < kShortPiece) {
      Priced(stretch);
      return;
    }
    const double lo = Difference(stretch.lo);
    const double hi = Difference(stretch.hi);
    const Span near = NearZero(stretch.lo, lo, stretch.hi, hi, bound_);
    if (near.empty()) {
      Known(stretch, SignOf(lo));
      return;
    }
    if (near.lo > stretch.lo) Known({stretch.lo, near.lo - 1}, SignOf(lo));
    Priced(near);
    if (near.hi < stretch.hi) Known({near.hi + 1, stretch.hi}, SignOf(hi));
  }

  double Difference(Energy energy) const {
    return static_cast<double>(At(first_, energy).payableCents - At(second_, energy).payableCents);
  }

  void Priced(Span span) {
    if (span.hi - span.lo + 1 > LONGEST_SCANNED_STRETCH) {
      Sampled(span);
    } else {
      regions_.push_back({span, true, Cheaper::kUnknown});
    }
  }

  // A stretch too long to scan: priced at even steps, each gap between two
  // samples settled by Between.
  void Sampled(Span span) {
    halvingsLeft_ = kMostHalvings;
    Energy previous = span.lo;
    std::int64_t previousDifference = CentsDifference(previous);
    regions_.push_back({{previous, previous}, true, Cheaper::kUnknown});
    for (std::int64_t sample = 1; sample <= STRETCH_SAMPLES; ++sample) {
      const Energy next = span.lo + (span.hi - span.lo) * sample / STRETCH_SAMPLES;
      const std::int64_t difference = CentsDifference(next);
      Between(previous, previousDifference, next, difference);
      previous = next;
      previousDifference = difference;
    }
  }

  // The energies after a and up to b, both priced: equal or of one sign
  // between two samples alike, else halved down to a short priced stretch.
  void Between(Energy a, std::int64_t atA, Energy b, std::int64_t atB) {
    if (b - a <= kShortPiece) {
      regions_.push_back({{a + 1, b}, true, Cheaper::kUnknown});
      return;
    }
    const bool alike = (atA < 0 && atB < 0) || (atA > 0 && atB > 0) || (atA == 0 && atB == 0);
    if (alike || halvingsLeft_ == 0) {
      const Cheaper cheaper = atA == 0 ? Cheaper::kEqual : SignOf(static_cast<double>(atA));
      regions_.push_back({{a + 1, b - 1}, false, cheaper});
      regions_.push_back({{b, b}, true, Cheaper::kUnknown});
      return;
    }
    --halvingsLeft_;
    const Energy middle = a + (b - a) / 2;
    const std::int64_t atMiddle = CentsDifference(middle);
    Between(a, atA, middle, atMiddle);
    Between(middle, atMiddle, b, atB);
  }

  std::int64_t CentsDifference(Energy energy) const {
    return At(first_, energy).payableCents - At(second_, energy).payableCents;
  }

  void Known(Span span, Cheaper cheaper) { regions_.push_back({span, false, cheaper}); }

  const BillCurve& first_;
  const BillCurve& second_;
  double bound_;
  std::int64_t halvingsLeft_ = 0;
  std::vector<Region> regions_;
};

// Follows cheaper(E) through the regions in order and notes each change.
class CrossingWalk {
 public:
  CrossingWalk(const BillCurve& first, const BillCurve& second) : first_(first), second_(second) {}

  void Walk(const Region& region) {
    if (region.span.empty()) return;
    if (!region.priced) {
      if (region.cheaper == Cheaper::kEqual) {
        Tie(region.span, true);
      } else {
        EndTie();
        Step(region.span.lo, region.cheaper);
      }
      return;
    }
    for (Energy energy = region.span.lo; energy <= region.span.hi; ++energy) {
      const std::int64_t difference =
          At(first_, energy).payableCents - At(second_, energy).payableCents;
      if (difference == 0) {
        Tie({energy, energy}, false);
      } else {
        EndTie();
        Step(energy, difference < 0 ? Cheaper::kFirst : Cheaper::kSecond);
      }
    }
  }

  // Ends the walk: a stretch of equal totals open at the last energy is closed.
  void Finish() { EndTie(); }

  std::vector<Crossing> crossings;
  std::vector<EqualRange> equalRanges;

 private:
  // Equal totals keep the cheaper as it was (the first at energy 0); a run of
  // them is an equal range when the search left part of it unscanned.
  void Tie(Span span, bool unscanned) {
    if (cheaper_ == Cheaper::kUnknown) cheaper_ = Cheaper::kFirst;
    if (!inTie_) {
      inTie_ = true;
      tie_ = span;
      tieUnscanned_ = false;
    }
    tie_.hi = span.hi;
    tieUnscanned_ = tieUnscanned_ || unscanned;
  }

  void EndTie() {
    if (inTie_ && tieUnscanned_) {
      equalRanges.push_back(
          {static_cast<std::int32_t>(tie_.lo), static_cast<std::int32_t>(tie_.hi)});
    }
    inTie_ = false;
  }

  void Step(Energy energy, Cheaper cheaper) {
    if (cheaper_ != Cheaper::kUnknown && cheaper != cheaper_) {
      crossings.push_back({static_cast<std::int32_t>(energy), cheaper == Cheaper::kSecond});
    }
    cheaper_ = cheaper;
  }

  const BillCurve& first_;
  const BillCurve& second_;
  Cheaper cheaper_ = Cheaper::kUnknown;
  bool inTie_ = false;
  bool tieUnscanned_ = false;
  Span tie_{0, -1};
};

}  // namespace

CrossingResult SearchCrossings(const BillCurve& first, const BillCurve& second,
                               std::int32_t maxEnergyKwh) {
  const Energy last = std::max<Energy>(maxEnergyKwh, 0);
  std::vector<Energy> starts = FormulaStarts(first, last);
  const std::vector<Energy> secondStarts = FormulaStarts(second, last);
  starts.insert(starts.end(), secondStarts.begin(), secondStarts.end());
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

  RegionBuilder builder(first, second);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const Energy end = i + 1 < starts.size() ? starts[i + 1] - 1 : last;
    builder.AddPiece({starts[i], end});
  }
  CrossingWalk walk(first, second);
  for (const Region& region : builder.regions()) walk.Walk(region);
  walk.Finish();
  return {std::move(walk.crossings), std::move(walk.equalRanges)};
}

std::vector<Crossing> FindCrossings(const BillCurve& first, const BillCurve& second,
                                    std::int32_t maxEnergyKwh) {
  return SearchCrossings(first, second, maxEnergyKwh).crossings;
}

std::vector<Crossing> ScanCrossings(const BillCurve& first, const BillCurve& second,
                                    std::int32_t maxEnergyKwh) {
  CrossingWalk walk(first, second);
  walk.Walk({{0, std::max<Energy>(maxEnergyKwh, 0)}, true, Cheaper::kUnknown});
  walk.Finish();
  return walk.crossings;
}

}  // namespace torve
