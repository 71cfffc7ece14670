#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/rate_eligibility.h"
#include "state/constants.h"

namespace torve {

// The method of rate 4 (HLF): it has one of its own, and choosing it leaves
// the worksheet's method as it was. ComputeBill ignores the method for rate 4.
inline constexpr std::int16_t HLF_OWN_METHOD = 0;

// One choice a customer has: a rate under a calculation method.
struct RateMethod {
  std::int16_t rate = RATE_SMALL;
  std::int16_t method = METHOD_STANDARD;  // METHOD_STANDARD, METHOD_SHORTCUT or HLF_OWN_METHOD
  friend constexpr bool operator==(RateMethod, RateMethod) = default;
};

// Every choice, rates in order, standard before shortcut, HLF once.
inline constexpr std::array<RateMethod, 7> RATE_METHODS = {{
    {RATE_SMALL, METHOD_STANDARD},
    {RATE_SMALL, METHOD_SHORTCUT},
    {RATE_MEDIUM, METHOD_STANDARD},
    {RATE_MEDIUM, METHOD_SHORTCUT},
    {RATE_LARGE, METHOD_STANDARD},
    {RATE_LARGE, METHOD_SHORTCUT},
    {RATE_HLF, HLF_OWN_METHOD},
}};
inline constexpr std::size_t RATE_METHOD_COUNT = RATE_METHODS.size();

// The choice a rate and the worksheet's method make (rate 4 under its own).
constexpr RateMethod RateMethodOf(std::int16_t rate, std::int16_t calcMethod) {
  return {rate, rate == RATE_HLF ? HLF_OWN_METHOD : calcMethod};
}

// The position of a choice in RATE_METHODS (rate 4 under any method is its one).
std::size_t RateMethodIndex(RateMethod choice);

// The choices a billing demand allows, in RATE_METHODS order: a view of the
// list, nothing allocated.
std::span<const RateMethod> AllowedRateMethods(std::int32_t billingDemandKw);

// How the windows and the text outputs name the method: "standard",
// "shortcut", or "load factor" for rate 4's own.
std::string_view MethodDisplayName(RateMethod choice);

// The method's key on the command line and in its JSON and CSV: "standard",
// "shortcut", "hlf" for rate 4, or "none" for a method number that is neither
// (DEFAULT.DAT may hold one: the minimum bill is billed).
std::string_view MethodKey(RateMethod choice);

// The method a key names ("standard" or "shortcut", any case); none for any other text.
std::optional<std::int16_t> MethodOfKey(std::string_view key);

// The cheapest of choices offered one by one: the lowest shown cents, the
// first offered of equal ones.
class Cheapest {
 public:
  constexpr void Offer(RateMethod choice, std::int64_t shownCents) {
    if (found_ && shownCents >= cents_) return;
    found_ = true;
    choice_ = choice;
    cents_ = shownCents;
  }
  constexpr bool Found() const { return found_; }
  constexpr RateMethod Choice() const { return choice_; }
  constexpr std::int64_t Cents() const { return cents_; }

 private:
  bool found_ = false;
  RateMethod choice_{};
  std::int64_t cents_ = 0;
};

}  // namespace torve
