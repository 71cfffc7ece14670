#include "compare/crossing_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

namespace torve {
namespace {

// A toy tariff shaped like the real ones: energy in blocks priced to the cent,
// a fuel charge, a minimum bill, an adjustment cut to the cent and a tax.
struct ToyTariff {
  std::vector<std::int32_t> blockTops;  // kWh where each block but the last ends
  std::vector<double> prices;           // dollars per kWh, one per block
  double base = 0;
  double minimum = 0;  // minimum bill before fuel, dollars
  double fuel = 0.01;
  double adjustPercent = 0;
  double taxPercent = 0;

  double Finish(double subtotal) const {
    const double adjustment = std::floor(adjustPercent * subtotal) / 100;
    const double tax = std::floor((subtotal - adjustment) * taxPercent + 0.5) / 100;
    return subtotal - adjustment + tax;
  }

  BillPoint At(std::int32_t energy) const {
    double subtotal = base;
    std::int32_t below = 0;
    std::int32_t formula = 0;
    for (std::size_t block = 0; block < prices.size(); ++block) {
      const std::int32_t top = block < blockTops.size() ? blockTops[block] : energy;
      const std::int32_t kwh = std::max(0, std::min(energy, top) - below);
      if (kwh > 0) formula = static_cast<std::int32_t>(block) + 1;
      subtotal += std::floor(kwh * prices[block] * 100 + 0.5) / 100;
      below = top;
    }
    const double fuelCost = std::floor(energy * fuel * 100 + 0.5) / 100;
    subtotal += fuelCost;
    const double minimumSubtotal = minimum + fuelCost;
    const bool minimumApplies = minimumSubtotal > subtotal;
    const double total = Finish(minimumApplies ? minimumSubtotal : subtotal);
    return {static_cast<std::int64_t>(std::llround(total * 100)), formula, true,
            subtotal - minimumSubtotal};
  }

  BillCurve Curve() const {
    const double noise = (3 + std::abs(adjustPercent) / 100) * (1 + std::abs(taxPercent) / 100) + 2;
    return {[this](std::int32_t energy) { return At(energy); }, noise};
  }
};

}  // namespace

void PrintTo(const Crossing& crossing, std::ostream* out) {
  *out << crossing.energyKwh << (crossing.secondCheaperFrom ? " second" : " first");
}

namespace {

struct ToyCase {
  const char* name;
  ToyTariff first;
  ToyTariff second;
  std::int32_t maxEnergy;
  std::vector<Crossing> expected;
};

// Hand-worked pairs; each answer is also checked against the full scan.
TEST(CrossingSearch, HandWorkedToyPairsMatchTheFullScan) {
  const std::vector<ToyCase> cases = {
      {"parallel, never crossing", {{}, {0.10}, 10}, {{}, {0.10}, 20}, 5000, {}},
      // 20 + 0.05 E against 10 + 0.10 E: equal at 200 kWh, the tie keeps the second.
      {"one crossing after a tie", {{}, {0.05}, 20}, {{}, {0.10}, 10}, 5000, {{201, false}}},
      // First block cheap, second dear, third cheap again: 30 - 0.05 E, then
      // 0.1 E - 120, then 260 - 0.09 E.
      {"several crossings",
       {{1000, 2000}, {0.05, 0.20, 0.01}, 40},
       {{}, {0.10}, 10},
       5000,
       {{601, false}, {1201, true}, {2889, false}}},
      // A minimum bill of 100 dollars up to 1000 kWh against 60 + 0.08 E.
      {"crossings inside and after a minimum bill",
       {{}, {0.10}, 0, 100},
       {{}, {0.08}, 60},
       5000,
       {{501, false}, {3001, true}}},
      {"a tie all along", {{}, {0.10}, 10, 50}, {{}, {0.10}, 10, 50}, 5000, {}},
      {"a crossing at the block edge",
       {{1000}, {0.10, 0.30}, 0},
       {{}, {0.10}, 0.15},
       5000,
       {{1001, true}}},
  };
  for (const ToyCase& c : cases) {
    const std::vector<Crossing> found =
        FindCrossings(c.first.Curve(), c.second.Curve(), c.maxEnergy);
    EXPECT_EQ(found, c.expected) << c.name;
    EXPECT_EQ(found, ScanCrossings(c.first.Curve(), c.second.Curve(), c.maxEnergy)) << c.name;
  }
}

// Random toy pairs with odd prices, adjustments of either sign and taxes, where
// cent roundings make the totals cross back and forth near their crossings.
TEST(CrossingSearch, RandomToyPairsMatchTheFullScan) {
  std::mt19937 random(16);
  std::uniform_real_distribution<double> price(0.0, 0.3);
  std::uniform_real_distribution<double> money(0.0, 300.0);
  std::uniform_real_distribution<double> percent(-5.0, 12.0);
  std::uniform_int_distribution<std::int32_t> top(1, 4000);
  const auto randomTariff = [&] {
    ToyTariff tariff;
    const int blocks = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 1; i < blocks; ++i) tariff.blockTops.push_back(top(random));
    std::sort(tariff.blockTops.begin(), tariff.blockTops.end());
    for (int i = 0; i < blocks; ++i) tariff.prices.push_back(price(random));
    tariff.base = money(random);
    tariff.minimum = money(random);
    tariff.fuel = price(random) / 10;
    tariff.adjustPercent = percent(random);
    tariff.taxPercent = percent(random);
    return tariff;
  };
  for (int i = 0; i < 300; ++i) {
    ToyTariff first = randomTariff();
    ToyTariff second = randomTariff();
    if (i % 2 == 1) {
      // Nearly the same prices: the roundings decide over long stretches.
      second = first;
      for (double& p : second.prices) p += price(random) / 1000 - 0.00015;
      second.base = first.base + money(random) / 100 - 1.5;
      second.minimum = first.minimum + money(random) / 100 - 1.5;
    }
    // Shared fuel and tax, as for two rates of one customer.
    second.fuel = first.fuel;
    second.taxPercent = first.taxPercent;
    second.adjustPercent = first.adjustPercent;
    EXPECT_EQ(FindCrossings(first.Curve(), second.Curve(), 5000),
              ScanCrossings(first.Curve(), second.Curve(), 5000))
        << i;
  }
}

// Stretches on which the two totals stay within their roundings of each other
// for millions of kWh: identical tariffs, prices scaled down a millionfold,
// zero prices, and each at the largest energy a demand of 999999 kW reaches.
// The search prices a bounded number of bills, reports identical totals as one
// equal range, and still finds a real crossing beyond such a stretch.
TEST(CrossingSearch, LongStretchesOfEqualTotalsArePricedInBoundedCount) {
  ToyTariff plain;
  plain.blockTops = {2000000, 90000000};
  plain.prices = {0.08, 0.05, 0.03};
  plain.base = 120;
  plain.minimum = 400;
  plain.adjustPercent = 2.5;
  plain.taxPercent = 6;
  ToyTariff scaled = plain;
  for (double& price : scaled.prices) price *= 1e-6;
  scaled.fuel *= 1e-6;
  ToyTariff zero = plain;
  for (double& price : zero.prices) price = 0;
  zero.fuel = 0;
  ToyTariff scaledDearer = scaled;
  scaledDearer.base += 0.004;  // a fraction of a cent: the roundings decide
  ToyTariff noMinimum = plain;
  noMinimum.minimum = 0;
  ToyTariff crossesLate = noMinimum;
  crossesLate.base -= 1000;
  crossesLate.prices.back() += 0.0001;  // dearer by 1000 dollars at 10,000,000 kWh more

  constexpr std::int32_t kMostEnergy = 744 * 999999;
  const struct {
    const char* name;
    const ToyTariff& first;
    const ToyTariff& second;
    bool equalThroughout;
  } cases[] = {
      {"identical", plain, plain, true},
      {"scaled a millionfold", scaled, scaled, true},
      {"zero prices", zero, zero, true},
      {"scaled, a fraction of a cent apart", scaled, scaledDearer, false},
      {"crossing after a long stretch", noMinimum, crossesLate, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t priced = 0;
    const auto counted = [&priced](const ToyTariff& tariff) {
      BillCurve curve = tariff.Curve();
      curve.at = [&priced, &tariff](std::int32_t energy) {
        ++priced;
        return tariff.At(energy);
      };
      return curve;
    };
    const CrossingResult result = SearchCrossings(counted(c.first), counted(c.second), kMostEnergy);
    EXPECT_LE(priced, 40000);
    if (c.equalThroughout) {
      EXPECT_TRUE(result.crossings.empty());
      EXPECT_EQ(result.equalRanges, (std::vector<EqualRange>{{0, kMostEnergy}}));
    }
  }

  // The late crossing, where the third block's dearer price overtakes the
  // 1000 dollars: cheaper(E) changes once, to the first, near 10,000,000 kWh
  // past the second block's end.
  const CrossingResult late = SearchCrossings(noMinimum.Curve(), crossesLate.Curve(), kMostEnergy);
  ASSERT_EQ(late.crossings.size(), 1u);
  EXPECT_FALSE(late.crossings[0].secondCheaperFrom);
  EXPECT_NEAR(late.crossings[0].energyKwh, 100000000, 200000);
}

}  // namespace
}  // namespace torve
