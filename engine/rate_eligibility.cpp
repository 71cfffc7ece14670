#include "engine/rate_eligibility.h"

#include <array>
#include <limits>

#include "state/constants.h"

namespace torve {

namespace {

struct DemandBand {
  std::int32_t fromKw;
  AllowedRates rates;
};

// From the highest band down; every demand below the last band allows Small alone.
constexpr std::array kBands = {
    DemandBand{10000, {RATE_LARGE, RATE_HLF}},  DemandBand{526, {RATE_LARGE, RATE_LARGE}},
    DemandBand{500, {RATE_MEDIUM, RATE_LARGE}}, DemandBand{32, {RATE_MEDIUM, RATE_MEDIUM}},
    DemandBand{30, {RATE_SMALL, RATE_MEDIUM}},
};
constexpr AllowedRates kBelowEveryBand{RATE_SMALL, RATE_SMALL};

}  // namespace

AllowedRates AllowedRatesFor(std::int32_t billingDemandKw) {
  for (const DemandBand& band : kBands) {
    if (billingDemandKw >= band.fromKw) return band.rates;
  }
  return kBelowEveryBand;
}

bool DemandAllowsRate(std::int32_t billingDemandKw, std::int16_t rate) {
  return RateAllowed(AllowedRatesFor(billingDemandKw), rate);
}

std::int16_t ClampRate(std::int16_t rate, AllowedRates allowed) {
  if (allowed.lowest > rate) rate = allowed.lowest;
  if (allowed.highest < rate) rate = allowed.highest;
  return rate;
}

DemandRange DemandRangeFor(std::int16_t rate) {
  // Walks the bands upwards: the first band that allows the rate opens the
  // range, the first one after it that does not closes it.
  constexpr std::int32_t kNoLimitBelow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kNoLimitAbove = std::numeric_limits<std::int32_t>::max();
  DemandRange range{kNoLimitAbove, kNoLimitAbove};
  bool open = RateAllowed(kBelowEveryBand, rate);
  if (open) range.fromKw = kNoLimitBelow;
  for (auto band = kBands.rbegin(); band != kBands.rend(); ++band) {
    const bool allows = RateAllowed(band->rates, rate);
    if (allows && !open) range.fromKw = band->fromKw;
    if (!allows && open) {
      range.toKw = band->fromKw - 1;
      return range;
    }
    open = allows;
  }
  return range;
}

}  // namespace torve
