/*
 * Finds the known name closest to a mistyped word by filling a table of edit distances for each
 * candidate, and words it as a hint for an error message.
 */
#include "cli/suggestion.h"

#include <algorithm>
#include <cctype>

namespace torve::cli {

namespace {

// tolower is undefined for negative values other than EOF, which a plain char above 127 can be.
char Folded(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Optimal string alignment distance, without regard to case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i characters of a and the first j of b.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap of neighbours costs one edit, so "qutoe" is 1 from "quote", not 2.
      if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) &&
          Folded(a[i - 2]) == Folded(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// A third of the word, at least one and at most three edits.
std::size_t NearEnough(std::string_view typed) {
  return std::clamp<std::size_t>(typed.size() / 3, 1, 3);
}

}  // namespace

std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& candidates) {
  std::optional<std::string> nearest;
  // One above the limit, so the strict comparison admits a distance equal to it and keeps the
  // first of equals.
  std::size_t best = NearEnough(typed) + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(typed, candidate);
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

std::string DidYouMean(std::string_view typed, const std::vector<std::string>& candidates) {
  const std::optional<std::string> nearest = NearestName(typed, candidates);
  return nearest ? " (did you mean " + *nearest + "?)" : std::string();
}

}  // namespace torve::cli
