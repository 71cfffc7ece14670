#pragma once

#include <cmath>
#include <cstdint>

namespace torve {

// The overflow rule of money, the same for every front end: below 2^46
// dollars (about 70 trillion) neighbouring doubles lie less than a cent apart,
// so an amount in dollars there keeps its cents, and so does its text and a
// JSON number. An amount or a total past that, infinite or not a number is
// the overflow (error 6): it is refused, never shown, summed or compared.
inline constexpr double MOST_EXACT_DOLLARS = 70368744177664.0;
inline constexpr std::int64_t MOST_EXACT_CENTS = 7036874417766400;

// Whether cents can tell this amount of dollars apart from its neighbours.
// Inline: a bill asks it of every amount, millions of bills a second.
inline bool CentsTellApart(double dollars) {
  // Written so that NaN fails it too.
  return std::abs(dollars) < MOST_EXACT_DOLLARS;
}

// Raises the overflow error (6) unless CentsTellApart(dollars).
void RequireCentsTellApart(double dollars);

// Whether a sum of cents still lies where cents tell it apart.
bool CentsTotalTellsApart(std::int64_t cents);

// total + cents; false (total unchanged) where the sum would pass what cents
// tell apart, so that the total stays one the rule allows.
bool AddCentsWithinLimit(std::int64_t& total, std::int64_t cents);

}  // namespace torve
