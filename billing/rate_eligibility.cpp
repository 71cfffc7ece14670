/*
 * Finds the lowest and highest rate open to a billing demand in a table of thresholds, and moves a
 * rate outside such a range to its nearer end.
 */
#include "billing/rate_eligibility.h"

#include <array>

#include "state/constants.h"

namespace torve {

namespace {

struct DemandBand {
  std::int32_t fromKw;
  AllowedRates rates;
};

// The thresholds must stay in falling order, since the first one reached wins: 510 KW misses 10000
// and 526, reaches 500 and gets medium to large.
constexpr std::array kBands = {
    DemandBand{10000, {RATE_LARGE, RATE_HLF}},  DemandBand{526, {RATE_LARGE, RATE_LARGE}},
    DemandBand{500, {RATE_MEDIUM, RATE_LARGE}}, DemandBand{32, {RATE_MEDIUM, RATE_MEDIUM}},
    DemandBand{30, {RATE_SMALL, RATE_MEDIUM}},
};

}  // namespace

AllowedRates AllowedRatesFor(std::int32_t billingDemandKw) {
  for (const DemandBand& band : kBands) {
    if (billingDemandKw >= band.fromKw) return band.rates;
  }
  return {RATE_SMALL, RATE_SMALL};
}

// The result lies in the range provided that lowest is not above highest.
std::int16_t ClampRate(std::int16_t rate, AllowedRates allowed) {
  if (allowed.lowest > rate) rate = allowed.lowest;
  if (allowed.highest < rate) rate = allowed.highest;
  return rate;
}

}  // namespace torve
