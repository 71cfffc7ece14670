/*
 * Checks how a rate change is summed up over customers, in two halves that meet at CustomerImpact.
 * The first hands plain lists or hand-made customers to DistributeMeasure and DistributeChanges
 * and checks percentiles, extremes and buckets. The second feeds runs of months through
 * ImpactLedger::Add and checks the customers and the revenue by rate gathered from them. Amounts
 * are whole cents, and a customer whose current total is zero has a dollar change but no percent
 * change.
 */
#include "analysis/change_distribution.h"

#include <gtest/gtest.h>

#include "state/constants.h"

namespace torve {
namespace {

// Nearest rank picks one of the given values and does not interpolate, so the percentiles are
// compared for exact equality; only the mean is allowed a rounding error.
TEST(ChangeDistribution, PercentilesByNearestRankAtTheEdges) {
  struct Case {
    const char* name;
    std::vector<double> values;
    std::array<double, 9> percentiles;  // 1, 5, 10, 25, 50, 75, 90, 95, 99
    double mean;
  };
  const Case cases[] = {
      {"one customer", {7}, {7, 7, 7, 7, 7, 7, 7, 7, 7}, 7},
      // ceil(p x 2 / 100): rank 1 up to p = 50, rank 2 above.
      {"two customers", {9, -3}, {-3, -3, -3, -3, -3, 9, 9, 9, 9}, 3},
      // Four: p25 the 1st, p50 the 2nd, p75 the 3rd, p90 the 4th.
      {"an even count", {40, 10, 30, 20}, {10, 10, 10, 10, 20, 30, 40, 40, 40}, 25},
      // A hundred: the p-th smallest exactly.
      {"a hundred", {}, {1, 5, 10, 25, 50, 75, 90, 95, 99}, 50.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> values = c.values;
    // The empty list stands for 100 down to 1. The values arrive in falling order, so the ranks
    // come out right only if they are sorted first; the mean is 5050 / 100 = 50.5.
    if (values.empty()) {
      for (int i = 100; i >= 1; --i) values.push_back(i);
    }
    const MeasureDistribution measure = DistributeMeasure(values);
    EXPECT_EQ(measure.count, values.size());
    EXPECT_DOUBLE_EQ(measure.mean, c.mean);
    for (std::size_t i = 0; i < CHANGE_PERCENTILES.size(); ++i) {
      SCOPED_TRACE(CHANGE_PERCENTILES[i]);
      EXPECT_EQ(measure.percentiles[i], c.percentiles[i]);
    }
  }
}

TEST(ChangeDistribution, ExtremesNameTheFirstCustomerWithThem) {
  // -2 stands at indexes 1 and 3, and 8 at 2 and 4: the lower index wins each tie.
  const MeasureDistribution measure = DistributeMeasure({5, -2, 8, -2, 8});
  EXPECT_EQ(measure.minimum, -2);
  EXPECT_EQ(measure.minimumCustomer, 1U);
  EXPECT_EQ(measure.maximum, 8);
  EXPECT_EQ(measure.maximumCustomer, 2U);
  // Percent extremes skip the customers without a current total.
  std::deque<CustomerImpact> customers(5);
  // Pairs of current and proposed cents. The percent changes are none, -10, none, +50 and -20. The
  // customer reported is the index in the whole list, so the lowest is 4, not its place among the
  // three that have a percent.
  const std::int64_t totals[][2] = {{0, 100}, {100, 90}, {0, 5}, {100, 150}, {100, 80}};
  for (std::size_t i = 0; i < customers.size(); ++i) {
    customers[i].currentCents = totals[i][0];
    customers[i].proposedCents = totals[i][1];
  }
  const ChangeDistribution distribution = DistributeChanges(customers, {0}, 10);
  EXPECT_EQ(distribution.percent.minimumCustomer, 4U);  // -20 %
  EXPECT_EQ(distribution.percent.maximumCustomer, 3U);  // +50 %
  EXPECT_EQ(distribution.dollars.maximumCustomer, 0U);  // +1.00
}

TEST(ChangeDistribution, BucketsThresholdAndCustomersWithoutATotal) {
  std::deque<CustomerImpact> customers;
  const auto add = [&](std::int64_t current, std::int64_t proposed) {
    CustomerImpact& customer = customers.emplace_back();
    customer.customer = "C" + std::to_string(customers.size());
    customer.currentCents = current;
    customer.proposedCents = proposed;
  };
  add(10000, 8000);   // -20 %
  add(10000, 9500);   // -5 %: on an edge, in the bucket it opens
  add(10000, 10000);  // 0 %
  add(10000, 11000);  // +10 %: not above a threshold of 10
  add(10000, 11001);  // +10.01 %
  add(0, 500);        // no current total: no percent
  // Five edges make six buckets: below -10, then -10, -5, 0 and 5 each up to but not including the
  // next edge, then 10 and above. Both +10 % and +10.01 % land in the last one.
  const ChangeDistribution distribution = DistributeChanges(customers, {-10, -5, 0, 5, 10}, 10);
  std::vector<std::size_t> counts;
  for (const ChangeBucket& bucket : distribution.buckets) counts.push_back(bucket.customers);
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 0, 1, 1, 0, 2}));
  EXPECT_EQ(distribution.aboveThreshold, 1U);
  EXPECT_EQ(distribution.withoutCurrentTotal, 1U);
  EXPECT_EQ(distribution.percent.count, 5U);
  EXPECT_EQ(distribution.dollars.count, 6U);
  // Raised, lowered and unchanged go by the amounts, not the percents: the customer going from 0
  // to 500 counts as raised, and 3 + 2 + 1 covers all six.
  EXPECT_EQ(distribution.raised, 3U);
  EXPECT_EQ(distribution.lowered, 2U);
  EXPECT_EQ(distribution.unchanged, 1U);
}

TEST(ImpactLedger, CustomersGatherTheirRunsInFirstSeenOrder) {
  ImpactLedger ledger;
  const auto months = [](const char* customer, std::int16_t rate, std::int64_t current,
                         std::int64_t proposed) {
    CustomerMonths run;
    run.customer = customer;
    run.rows = 1;
    // byRate is indexed by the rate number itself, and so is the array that RevenueByRate returns.
    run.byRate[static_cast<std::size_t>(rate)] = {1, current, proposed};
    return run;
  };
  // The two runs of B are not adjacent, so the ledger has to find B again by name. Its totals
  // become 100 + 200 now and 110 + 190 proposed.
  ledger.Add(months("B", 2, 100, 110));
  ledger.Add(months("A", 1, 50, 50));
  ledger.Add(months("B", 3, 200, 190));
  const std::deque<CustomerImpact>& customers = ledger.Customers();
  ASSERT_EQ(customers.size(), 2U);
  EXPECT_EQ(customers[0].customer, "B");
  EXPECT_EQ(customers[0].rows, 2);
  EXPECT_EQ(customers[0].currentCents, 300);
  EXPECT_EQ(customers[0].proposedCents, 300);
  EXPECT_EQ(customers[0].rate, 0);  // rows at two rates
  EXPECT_EQ(customers[1].rate, 1);
  const std::array<RateRevenue, 5> revenue = ledger.RevenueByRate();
  // A customer with rows at two rates is counted under each of them, while the amounts stay with
  // the rate they were billed at.
  EXPECT_EQ(revenue[2].currentCustomers, 1);
  EXPECT_EQ(revenue[3].proposedCents, 190);
  EXPECT_EQ(revenue[1].currentRows, 1);
}

TEST(ImpactLedger, CheapestIsAmongTheChoicesEveryRowAllows) {
  ImpactLedger ledger(true);
  // Small standard (position 0) and Small shortcut (1) priced; shortcut cheaper now.
  const auto months = [](std::int64_t standard, std::int64_t shortcut,
                         std::int64_t proposedStandard, std::int64_t proposedShortcut,
                         std::uint32_t allowed) {
    CustomerMonths run;
    run.customer = "X";
    run.rows = 1;
    run.byRate[RATE_SMALL].rows = 1;
    run.choiceCurrentCents[0] = standard;
    run.choiceCurrentCents[1] = shortcut;
    run.choiceProposedCents[0] = proposedStandard;
    run.choiceProposedCents[1] = proposedShortcut;
    run.allowedChoices = allowed;
    // The cheapest sums per row are kept apart from the choice sums. With 1 and 2 here, a total
    // built from them cannot be mistaken for one built from the choices.
    run.rowCheapestCurrentCents = 1;
    run.rowCheapestProposedCents = 2;
    return run;
  };
  constexpr RateMethod kSmallStandard = RATE_METHODS[0];
  constexpr RateMethod kSmallShortcut = RATE_METHODS[1];
  // Bit i of the mask allows position i of RATE_METHODS. Two equal rows sum to 200 standard
  // against 180 shortcut now, and 200 against 240 proposed, so the cheapest choice differs between
  // the two.
  ledger.Add(months(100, 90, 100, 120, 0b11));
  ledger.Add(months(100, 90, 100, 120, 0b11));
  const CustomerImpact& customer = ledger.Customers().front();
  EXPECT_EQ(customer.currentChoice, kSmallShortcut);
  EXPECT_EQ(customer.proposedChoice, kSmallStandard);
  EXPECT_EQ(customer.currentCents, 180);
  EXPECT_EQ(customer.proposedCents, 200);
  // A row that allows only the standard method: the one choice every row allows.
  ledger.Add(months(50, 0, 60, 0, 0b01));
  // The masks 0b11, 0b11 and 0b01 have only bit 0 in common, so standard wins with 100 + 100 + 50
  // = 250, although shortcut has the lower sum.
  EXPECT_EQ(ledger.Customers().front().currentChoice, kSmallStandard);
  EXPECT_EQ(ledger.Customers().front().currentCents, 250);
  // A row that allows neither: each row at its own cheapest.
  ledger.Add(months(0, 0, 0, 0, 0b100));
  EXPECT_FALSE(ledger.Customers().front().currentChoice);
  // Four rows at 1 cent each. The ledger must add up the row sums from the first row on, because
  // the common choice can vanish at a later one.
  EXPECT_EQ(ledger.Customers().front().currentCents, 4);
  // Without a single choice the customer is counted at index 0.
  EXPECT_EQ(ledger.RevenueByRate()[0].currentCustomers, 1);
}

}  // namespace
}  // namespace torve
