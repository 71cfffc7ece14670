#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "analysis/impact_ledger.h"

namespace torve {

// The percentiles reported of a change, in percent of the customers.
inline constexpr std::array<int, 9> CHANGE_PERCENTILES = {1, 5, 10, 25, 50, 75, 90, 95, 99};

// The histogram's bucket edges (percent change) when none are asked for.
inline constexpr std::array<double, 6> DEFAULT_CHANGE_BUCKETS = {-10, -5, 0, 5, 10, 20};
inline constexpr double DEFAULT_CHANGE_THRESHOLD = 10;

// Where one measure of the change (dollars, or percent) stands over the
// customers, exactly: from every customer's own figure, sorted.
struct MeasureDistribution {
  std::size_t count = 0;
  double mean = 0;
  double minimum = 0;
  double maximum = 0;
  std::size_t minimumCustomer = 0;  // the first customer (in input order) with the minimum
  std::size_t maximumCustomer = 0;
  // By nearest rank: the smallest figure that at least p % of the
  // customers do not pass, the ceil(p x count / 100)-th smallest.
  std::array<double, CHANGE_PERCENTILES.size()> percentiles{};
};

// Customers whose percent change falls from one edge (included) to the next
// (excluded); the first bucket has no lower edge, the last no upper.
struct ChangeBucket {
  std::optional<double> from;
  std::optional<double> to;
  std::size_t customers = 0;
};

struct ChangeDistribution {
  std::size_t customers = 0;
  MeasureDistribution dollars;          // of the change in cents
  MeasureDistribution percent;          // of customers with a current total (not 0)
  std::size_t withoutCurrentTotal = 0;  // no percent change
  std::size_t raised = 0;
  std::size_t lowered = 0;
  std::size_t unchanged = 0;
  std::vector<ChangeBucket> buckets;
  double threshold = 0;
  std::size_t aboveThreshold = 0;  // percent change above the threshold
};

// bucketEdges must be in increasing order.
ChangeDistribution DistributeChanges(const std::deque<CustomerImpact>& customers,
                                     const std::vector<double>& bucketEdges, double threshold);

// The count, mean, extremes and percentiles of values, sorted in place;
// number(i) is the customer of the i-th value as given.
template <typename CustomerNumber>
MeasureDistribution DistributeMeasure(std::vector<double>& values, CustomerNumber number);

// The same where the i-th value is customer i's.
MeasureDistribution DistributeMeasure(std::vector<double> values);

}  // namespace torve
