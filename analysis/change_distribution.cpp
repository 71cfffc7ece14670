/*
 * Sums up how far customers' totals move between two rate families: counts, extremes, mean,
 * nearest-rank percentiles and a histogram. DistributeChanges goes over the customers once,
 * filling counts and buckets while it gathers the changes in cents and in percent into two
 * vectors. DistributeMeasure then reduces each vector, sorting it in place. Since sorting loses
 * the positions, a callback turns a value's original index into its customer's number.
 */
#include "analysis/change_distribution.h"

#include <algorithm>
#include <numeric>

namespace torve {

// number is called just for the two extremes, and not at all for empty values, which leave every
// figure at 0.
template <typename CustomerNumber>
MeasureDistribution DistributeMeasure(std::vector<double>& values, CustomerNumber number) {
  MeasureDistribution measure;
  measure.count = values.size();
  if (values.empty()) return measure;
  long double sum = 0;
  std::size_t lowest = 0;
  std::size_t highest = 0;
  // Has to run before the sort, while an index still tells whose value it is. The strict
  // comparisons keep the first of equal extremes.
  for (std::size_t i = 0; i < values.size(); ++i) {
    sum += values[i];
    if (values[i] < values[lowest]) lowest = i;
    if (values[i] > values[highest]) highest = i;
  }
  measure.mean = static_cast<double>(sum / static_cast<long double>(values.size()));
  measure.minimum = values[lowest];
  measure.maximum = values[highest];
  measure.minimumCustomer = number(lowest);
  measure.maximumCustomer = number(highest);
  std::sort(values.begin(), values.end());
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < CHANGE_PERCENTILES.size(); ++i) {
    const auto percent = static_cast<std::size_t>(CHANGE_PERCENTILES[i]);
    // ceil(percent x count / 100), at least 1.
    std::size_t rank = (percent * count + 99) / 100;
    if (rank == 0) rank = 1;
    // For 7 values the 25th percentile has rank (175 + 99) / 100 = 2, the second smallest.
    measure.percentiles[i] = values[rank - 1];
  }
  return measure;
}

MeasureDistribution DistributeMeasure(std::vector<double> values) {
  return DistributeMeasure(values, [](std::size_t i) { return i; });
}

ChangeDistribution DistributeChanges(const std::deque<CustomerImpact>& customers,
                                     const std::vector<double>& bucketEdges, double threshold) {
  ChangeDistribution distribution;
  distribution.customers = customers.size();
  distribution.threshold = threshold;
  // n edges make n + 1 buckets, so the loop runs one past the last edge; without edges there is
  // one bucket, open at both ends.
  for (std::size_t i = 0; i <= bucketEdges.size(); ++i) {
    ChangeBucket bucket;
    if (i > 0) bucket.from = bucketEdges[i - 1];
    if (i < bucketEdges.size()) bucket.to = bucketEdges[i];
    distribution.buckets.push_back(bucket);
  }
  // Memory: a double per customer and measure (the percent's numbers only
  // where a customer has none), not the customers again.
  std::vector<double> dollars;
  std::vector<double> percents;
  std::vector<std::uint32_t> withoutPercent;  // customers with no percent change
  dollars.reserve(customers.size());
  percents.reserve(customers.size());
  for (std::size_t i = 0; i < customers.size(); ++i) {
    const CustomerImpact& customer = customers[i];
    const std::int64_t change = customer.ChangeCents();
    dollars.push_back(static_cast<double>(change));
    if (change > 0) ++distribution.raised;
    if (change < 0) ++distribution.lowered;
    if (change == 0) ++distribution.unchanged;
    const std::optional<double> percent = customer.ChangePercent();
    if (!percent) {
      ++distribution.withoutCurrentTotal;
      withoutPercent.push_back(static_cast<std::uint32_t>(i));
      // Such a customer is already in the dollars and the raised, lowered or unchanged count, but
      // enters no bucket and not the threshold count.
      continue;
    }
    percents.push_back(*percent);
    // The index of the first edge above the percent is also its bucket's index: with edges -10,
    // -5, 0, 5, 10, 20 a change of exactly 5 finds the 10 at index 4, the bucket from 5 to 10.
    const auto above = std::upper_bound(bucketEdges.begin(), bucketEdges.end(), *percent);
    ++distribution.buckets[static_cast<std::size_t>(above - bucketEdges.begin())].customers;
    if (*percent > threshold) ++distribution.aboveThreshold;
  }
  distribution.dollars = DistributeMeasure(dollars, [](std::size_t i) { return i; });
  // The i-th percent is that of the i-th customer with one: i plus the
  // customers without one before it.
  distribution.percent = DistributeMeasure(percents, [&](std::size_t i) {
    std::size_t customer = i;
    // The skipped numbers ascend, as the loop above added them. With customers 1 and 2 skipped, i
    // = 1 moves to 2 and then to 3.
    for (const std::uint32_t skipped : withoutPercent) {
      if (skipped > customer) break;
      ++customer;
    }
    return customer;
  });
  return distribution;
}

}  // namespace torve
