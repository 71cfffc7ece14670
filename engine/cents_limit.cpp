#include "engine/cents_limit.h"

#include <cmath>

#include "platform/runtime_error.h"

namespace torve {

void RequireCentsTellApart(double dollars) {
  if (!CentsTellApart(dollars)) throw RuntimeError(kErrorOverflow);
}

bool CentsTotalTellsApart(std::int64_t cents) {
  return cents > -MOST_EXACT_CENTS && cents < MOST_EXACT_CENTS;
}

bool AddCentsWithinLimit(std::int64_t& total, std::int64_t cents) {
  // Both lie within the limit, so the sum cannot pass 64 bits.
  if (!CentsTotalTellsApart(total) || !CentsTotalTellsApart(cents)) return false;
  const std::int64_t sum = total + cents;
  if (!CentsTotalTellsApart(sum)) return false;
  total = sum;
  return true;
}

}  // namespace torve
