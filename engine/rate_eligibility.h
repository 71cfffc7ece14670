#pragma once

#include <cstdint>

namespace torve {

struct AllowedRates {
  std::int16_t lowest;
  std::int16_t highest;
};

// The rates a billing demand (kW) allows: Small below 30 kW, Medium from 30,
// Large from 500, HLF from 10000, with overlaps at 30-31, 500-525 and 10000 up.
AllowedRates AllowedRatesFor(std::int32_t billingDemandKw);

// Whether the rate is among the allowed ones.
constexpr bool RateAllowed(AllowedRates allowed, std::int16_t rate) {
  return allowed.lowest <= rate && rate <= allowed.highest;
}

// Whether a billing demand (kW) allows the rate.
bool DemandAllowsRate(std::int32_t billingDemandKw, std::int16_t rate);

// Moves the rate into the allowed range: up to the lowest first, then down to the highest.
std::int16_t ClampRate(std::int16_t rate, AllowedRates allowed);

// The billing demands that allow a rate, both ends included; a range open at
// an end has the type's limit there.
struct DemandRange {
  std::int32_t fromKw;
  std::int32_t toKw;
};
DemandRange DemandRangeFor(std::int16_t rate);

}  // namespace torve
