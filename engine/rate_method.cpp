/*
 * Maps between rate and method choices, their positions in RATE_METHODS, and the words that name
 * them. The lookups rely on that list keeping its rates in ascending order.
 */
#include "engine/rate_method.h"

#include <algorithm>
#include <cctype>

namespace torve {

namespace {

constexpr std::string_view kStandardKey = "standard";
constexpr std::string_view kShortcutKey = "shortcut";

// The second text must already be lower case, since only the first is folded. The cast is needed
// because tolower is undefined for negative char values.
bool SameLetters(std::string_view text, std::string_view lowerCase) {
  return std::ranges::equal(text, lowerCase, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

std::size_t RateMethodIndex(RateMethod choice) {
  const auto found = std::ranges::find(RATE_METHODS, RateMethodOf(choice.rate, choice.method));
  // A choice missing from the list, such as Medium under an unknown method, gives
  // RATE_METHOD_COUNT, so check before indexing with it.
  return static_cast<std::size_t>(found - RATE_METHODS.begin());
}

std::span<const RateMethod> AllowedRateMethods(std::int32_t billingDemandKw) {
  const AllowedRates allowed = AllowedRatesFor(billingDemandKw);
  const auto first = std::ranges::find_if(
      RATE_METHODS, [&](RateMethod choice) { return RateAllowed(allowed, choice.rate); });
  // The allowed rates form one unbroken run: 510 kW allows Medium and Large, positions 2 to 5.
  const auto last = std::find_if(first, RATE_METHODS.end(), [&](RateMethod choice) {
    return !RateAllowed(allowed, choice.rate);
  });
  return {first, last};
}

std::string_view MethodDisplayName(RateMethod choice) {
  if (choice.rate == RATE_HLF) return "load factor";
  // An unknown method reads as standard here, whereas MethodKey answers "none".
  return choice.method == METHOD_SHORTCUT ? kShortcutKey : kStandardKey;
}

std::string_view MethodKey(RateMethod choice) {
  if (choice.rate == RATE_HLF) return "hlf";
  if (choice.method == METHOD_STANDARD) return kStandardKey;
  if (choice.method == METHOD_SHORTCUT) return kShortcutKey;
  return "none";
}

std::optional<std::int16_t> MethodOfKey(std::string_view key) {
  if (SameLetters(key, kStandardKey)) return METHOD_STANDARD;
  if (SameLetters(key, kShortcutKey)) return METHOD_SHORTCUT;
  return std::nullopt;
}

}  // namespace torve
