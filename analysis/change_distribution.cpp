#include "analysis/change_distribution.h"

#include <algorithm>
#include <numeric>

namespace torve {

MeasureDistribution DistributeMeasure(const std::vector<double>& values,
                                      const std::vector<std::size_t>& customerNumbers) {
  MeasureDistribution measure;
  measure.count = values.size();
  if (values.empty()) return measure;
  long double sum = 0;
  std::size_t lowest = 0;
  std::size_t highest = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    sum += values[i];
    if (values[i] < values[lowest]) lowest = i;
    if (values[i] > values[highest]) highest = i;
  }
  measure.mean = static_cast<double>(sum / static_cast<long double>(values.size()));
  measure.minimum = values[lowest];
  measure.maximum = values[highest];
  measure.minimumCustomer = customerNumbers[lowest];
  measure.maximumCustomer = customerNumbers[highest];
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < CHANGE_PERCENTILES.size(); ++i) {
    const std::size_t count = sorted.size();
    const auto percent = static_cast<std::size_t>(CHANGE_PERCENTILES[i]);
    // ceil(percent x count / 100), at least 1.
    std::size_t rank = (percent * count + 99) / 100;
    if (rank == 0) rank = 1;
    measure.percentiles[i] = sorted[rank - 1];
  }
  return measure;
}

ChangeDistribution DistributeChanges(const std::deque<CustomerImpact>& customers,
                                     const std::vector<double>& bucketEdges, double threshold) {
  ChangeDistribution distribution;
  distribution.customers = customers.size();
  distribution.threshold = threshold;
  for (std::size_t i = 0; i <= bucketEdges.size(); ++i) {
    ChangeBucket bucket;
    if (i > 0) bucket.from = bucketEdges[i - 1];
    if (i < bucketEdges.size()) bucket.to = bucketEdges[i];
    distribution.buckets.push_back(bucket);
  }
  std::vector<double> dollars;
  std::vector<std::size_t> dollarCustomers;
  std::vector<double> percents;
  std::vector<std::size_t> percentCustomers;
  dollars.reserve(customers.size());
  dollarCustomers.reserve(customers.size());
  for (std::size_t i = 0; i < customers.size(); ++i) {
    const CustomerImpact& customer = customers[i];
    const std::int64_t change = customer.ChangeCents();
    dollars.push_back(static_cast<double>(change));
    dollarCustomers.push_back(i);
    if (change > 0) ++distribution.raised;
    if (change < 0) ++distribution.lowered;
    if (change == 0) ++distribution.unchanged;
    const std::optional<double> percent = customer.ChangePercent();
    if (!percent) {
      ++distribution.withoutCurrentTotal;
      continue;
    }
    percents.push_back(*percent);
    percentCustomers.push_back(i);
    const auto above = std::upper_bound(bucketEdges.begin(), bucketEdges.end(), *percent);
    ++distribution.buckets[static_cast<std::size_t>(above - bucketEdges.begin())].customers;
    if (*percent > threshold) ++distribution.aboveThreshold;
  }
  distribution.dollars = DistributeMeasure(dollars, dollarCustomers);
  distribution.percent = DistributeMeasure(percents, percentCustomers);
  return distribution;
}

}  // namespace torve
