#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torve::cli {

// The candidate a mistyped word was most likely meant to be: the nearest by
// edit distance (a swap of two neighbours counts one), if it is near enough
// for the word's length; the first of equals.
std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& candidates);

// " (did you mean X?)" for the nearest candidate, or nothing.
std::string DidYouMean(std::string_view typed, const std::vector<std::string>& candidates);

}  // namespace torve::cli
