#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// The billing demands and hours uses of a typical-bills table when none are
// asked for: demands across every rate's band and hours uses from a low to a
// high load factor, as rate filings tabulate them.
inline constexpr std::array<std::int32_t, 12> TYPICAL_DEMANDS_KW = {
    10, 20, 30, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
inline constexpr std::array<std::int32_t, 7> TYPICAL_HOURS_USES = {100, 200, 300, 400,
                                                                   500, 600, 700};

// One typical bill: a demand at an hours use (energy = demand x hours) on a
// rate the demand allows, no excess reactive demand, no tax, 720 hours in
// the month, under the settings' method.
struct TypicalBill {
  std::int16_t rate = 0;
  std::int32_t demandKw = 0;
  std::int32_t hoursUse = 0;
  std::int32_t energyKwh = 0;
  std::int64_t currentCents = 0;
  std::int64_t proposedCents = 0;
};

// By rate, then demand, then hours use: each demand under every rate it allows.
std::vector<TypicalBill> TypicalBills(const RateData& current,
                                      const ProgramSettings& currentSettings,
                                      const RateData& proposed,
                                      const ProgramSettings& proposedSettings,
                                      const std::vector<std::int32_t>& demandsKw,
                                      const std::vector<std::int32_t>& hoursUses);

}  // namespace torve
