#include "billing/rate_eligibility.h"

#include <array>

namespace torve {

namespace {

struct DemandBand {
  std::int32_t fromKw;
  AllowedRates rates;
};

constexpr std::array kBands = {
    DemandBand{10000, {3, 4}}, DemandBand{526, {3, 3}}, DemandBand{500, {2, 3}},
    DemandBand{32, {2, 2}},    DemandBand{30, {1, 2}},
};

}  // namespace

AllowedRates AllowedRatesFor(std::int32_t billingDemandKw) {
  for (const DemandBand& band : kBands) {
    if (billingDemandKw >= band.fromKw) return band.rates;
  }
  return {1, 1};
}

std::int16_t ClampRate(std::int16_t rate, AllowedRates allowed) {
  if (allowed.lowest > rate) rate = allowed.lowest;
  if (allowed.highest < rate) rate = allowed.highest;
  return rate;
}

}  // namespace torve
