#include "compare/break_even.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "compare/bill_curve.h"
#include "compare/crossing_search.h"
#include "platform/runtime_error.h"
#include "tests/compare/fixture_family.h"
#include "tests/compare/sample_family.h"
#include "tests/support/test_program.h"

namespace torve {

void PrintTo(const BreakEvenEnergy& b, std::ostream* out) {
  *out << b.energyKwh << " kWh, " << b.hoursUse << " h, rate " << b.cheaperFrom << " cheaper";
}

namespace {

using compare_testing::Customer;
using compare_testing::FixtureRate;
using compare_testing::Flat;
using compare_testing::SampleFamily;
using compare_testing::SetRate;
using compare_testing::Settings;

struct Expected {
  std::int32_t energyKwh;
  std::int16_t cheaperFrom;
};

struct PairCase {
  const char* name;
  std::int16_t first;
  FixtureRate firstPrices;
  std::int16_t second;
  FixtureRate secondPrices;
  std::int32_t demandKw;
  std::vector<Expected> expected;  // by hand
  bool handWorked = true;          // false: the scan alone decides
  double adjustPercent = 0;
  double taxPercent = 0;
};

RateData FamilyOf(const PairCase& c) {
  RateData rates;
  SetRate(rates, c.first, c.firstPrices);
  SetRate(rates, c.second, c.secondPrices);
  rates.rateAdjPercent = c.adjustPercent;
  return rates;
}

// Block prices: block 1 (all steps), then blocks 2, 3 and 4.
FixtureRate Blocks(double base, double first, double second, double third, double fourth) {
  return {base, {first, first, first, first}, {second, third, fourth}};
}

// Made-up pairs worked out by hand (no fuel, no tax unless given). Every
// answer is also held against a scan of every energy with the real bill.
const std::vector<PairCase>& Cases() {
  static const std::vector<PairCase> cases = {
      // Medium 10 dollars dearer at every energy.
      {"no crossing", RATE_SMALL, Flat(10, 0.10), RATE_MEDIUM, Flat(20, 0.10), 30, {}},
      // 10 + 0.10 E against 40 + 0.08 E: equal at 1500 kWh, where Small keeps it.
      {"one crossing",
       RATE_SMALL,
       Flat(10, 0.10),
       RATE_MEDIUM,
       Flat(40, 0.08),
       30,
       {{1501, RATE_MEDIUM}}},
      // Blocks of 6000 kWh at 30 kW: Small at 0.10, 0.20, 0.01 and 0.50 against
      // 40 + 0.12 E: 0.08 E - 630 in block 2, 1650 - 0.11 E in block 3,
      // 0.38 E - 7170 in block 4.
      {"several crossings",
       RATE_SMALL,
       Blocks(10, 0.10, 0.20, 0.01, 0.50),
       RATE_MEDIUM,
       Flat(40, 0.12),
       30,
       {{7876, RATE_MEDIUM}, {15001, RATE_SMALL}, {18869, RATE_MEDIUM}}},
      // Medium pays its minimum bill of 2 dollars x 30 kW up to 1200 kWh; Small
      // at 0.10 passes 60 dollars at 600 kWh.
      {"crossing inside a minimum-bill stretch",
       RATE_SMALL,
       Flat(0, 0.10),
       RATE_MEDIUM,
       {0, {0.05, 0.05, 0.05, 0.05}, {0.05, 0.05, 0.05}, 2, 0},
       30,
       {{601, RATE_MEDIUM}}},
      // Small's first 25 kWh at 1 dollar, the next 2975 at 0.10, then 0.15;
      // Medium 22.50 + 0.10 E: a tie from 25 to 3000 kWh, which Small keeps, and
      // Medium cheaper from the first kWh of Small's third step.
      {"tie stretch, then a crossing at a step edge",
       RATE_SMALL,
       {0, {1.00, 0.10, 0.15, 0.15}, {0.15, 0.15, 0.15}},
       RATE_MEDIUM,
       Flat(22.5, 0.10),
       30,
       {{3001, RATE_MEDIUM}}},
      // Both on a minimum bill of 60 dollars: a tie that Small keeps until its
      // energy at 0.10 passes it.
      {"tie on two minimum bills",
       RATE_SMALL,
       {0, {0.10, 0.10, 0.10, 0.10}, {0.10, 0.10, 0.10}, 2, 0},
       RATE_MEDIUM,
       {0, {0.06, 0.06, 0.06, 0.06}, {0.06, 0.06, 0.06}, 2, 0},
       30,
       {{601, RATE_MEDIUM}}},
      // Small 0.20 dollars cheaper up to its block edge at 6000 kWh, then 0.50
      // a kWh beyond it.
      {"crossing at a block edge",
       RATE_SMALL,
       Blocks(0, 0.10, 0.50, 0.50, 0.50),
       RATE_MEDIUM,
       Flat(0.2, 0.10),
       30,
       {{6001, RATE_MEDIUM}}},
      // The one-crossing pair under a surcharge (an adjustment of -2.5 %) and
      // 6 % tax: both bills are 164.00 at 1500 kWh, 164.11 against 164.09 at
      // 1501 kWh before tax.
      {"negative rate adjustment",
       RATE_SMALL,
       Flat(10, 0.10),
       RATE_MEDIUM,
       Flat(40, 0.08),
       30,
       {{1501, RATE_MEDIUM}},
       true,
       -2.5,
       6},
      // Nearly parallel prices under the surcharge: the cent roundings decide
      // where the totals meet, back and forth.
      {"rounding crossings",
       RATE_SMALL,
       Flat(10, 0.100013),
       RATE_MEDIUM,
       Flat(10.3, 0.1),
       30,
       {},
       false,
       -2.5,
       7.25},
      // Medium against Large at 500 kW, both with a minimum bill beyond 30 kW:
      // Medium's is lower, Large's energy cheaper.
      {"Medium against Large",
       RATE_MEDIUM,
       {45, {0.098, 0.089, 0.084, 0.084}, {0.072, 0.061, 0.056}, 4.25, 30},
       RATE_LARGE,
       {95, {0.089, 0.081, 0.076, 0.071}, {0.064, 0.056, 0.051}, 5.10, 30},
       500,
       {},
       false,
       1.5,
       8},
  };
  return cases;
}

// The break-even energies by pricing every energy with the real bill.
std::vector<BreakEvenEnergy> ScannedBreakEvens(const RateData& rates, const BillInputs& inputs,
                                               const ProgramSettings& settings,
                                               std::int16_t firstRate, std::int16_t secondRate,
                                               std::int16_t method) {
  const BillCurve first = PayableCurve(rates, inputs, settings, firstRate, method);
  const BillCurve second = PayableCurve(rates, inputs, settings, secondRate, method);
  std::vector<BreakEvenEnergy> scanned;
  const std::int32_t demand = inputs.billingDemandKw;
  for (const Crossing& crossing : ScanCrossings(first, second, MostBreakEvenEnergy(demand))) {
    scanned.push_back({firstRate, secondRate, method, crossing.energyKwh,
                       static_cast<double>(crossing.energyKwh) / demand,
                       crossing.secondCheaperFrom ? secondRate : firstRate});
  }
  return scanned;
}

TEST(BreakEvenEnergy, ShownCentsRoundAsThePicturesDo) {
  const struct {
    double dollars;
    std::int64_t cents;
  } cases[] = {
      {0, 0},         {1234.56, 123456}, {0.125, 13}, {12.345, 1235},    {1.005, 101},
      {2.675, 268},   {-2.675, -268},    {-0.004, 0}, {99.994999, 9999}, {1e12, 100000000000000},
      {164.11, 16411}};
  for (const auto& c : cases) EXPECT_EQ(ShownCents(c.dollars), c.cents) << c.dollars;
}

TEST(BreakEvenEnergy, HandWorkedPairsMatchTheScanOfEveryEnergy) {
  for (const PairCase& c : Cases()) {
    const RateData rates = FamilyOf(c);
    BillInputs inputs = Customer(c.demandKw);
    inputs.taxPercent = c.taxPercent;
    const ProgramSettings settings = Settings();
    const std::vector<BreakEvenEnergy> found =
        FindBreakEvens(rates, inputs, settings, c.first, c.second, METHOD_STANDARD);
    EXPECT_EQ(found, ScannedBreakEvens(rates, inputs, settings, c.first, c.second, METHOD_STANDARD))
        << c.name;
    if (!c.handWorked) {
      EXPECT_FALSE(found.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(found.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].energyKwh, c.expected[i].energyKwh) << c.name << " " << i;
      EXPECT_EQ(found[i].cheaperFrom, c.expected[i].cheaperFrom) << c.name << " " << i;
    }
  }
}

// The sample family's pairs at the edges of their demand ranges, under both
// methods (the shortcut prices from its own cells, by block and step of
// energy and of demand), with tax and excess reactive or without: the search
// against the scan of every energy.
TEST(BreakEvenEnergy, SampleFamilyPairsUnderBothMethodsMatchTheScan) {
  const SampleFamily sample;
  const struct {
    std::int32_t demandKw;
    std::int16_t first;
    std::int16_t second;
    double taxPercent;
    double rkva;
  } cases[] = {
      {30, RATE_SMALL, RATE_MEDIUM, 0, 0},
      {31, RATE_SMALL, RATE_MEDIUM, 6, 4},
      {500, RATE_MEDIUM, RATE_LARGE, 0, 0},
      {525, RATE_MEDIUM, RATE_LARGE, 7.25, 40},
  };
  std::size_t found = 0;
  for (const auto& c : cases) {
    for (const std::int16_t method : {METHOD_STANDARD, METHOD_SHORTCUT}) {
      SCOPED_TRACE(std::to_string(c.demandKw) + " kW, method " + std::to_string(method));
      BillInputs inputs = Customer(c.demandKw);
      inputs.taxPercent = c.taxPercent;
      inputs.taxPercentText = std::to_string(c.taxPercent);
      inputs.excessReactiveRkva = static_cast<float>(c.rkva);
      inputs.excessReactiveText = std::to_string(c.rkva);
      const ProgramSettings settings = sample.settings(method);
      const std::vector<BreakEvenEnergy> search =
          FindBreakEvens(sample.rates(), inputs, settings, c.first, c.second, method);
      EXPECT_EQ(search,
                ScannedBreakEvens(sample.rates(), inputs, settings, c.first, c.second, method));
      found += search.size();
    }
  }
  EXPECT_GT(found, 0u);  // the pairs do change order
}

// A fuel price so high that the totals pass what cents can tell apart: the
// search raises the overflow at once instead of pricing every energy.
TEST(BreakEvenEnergy, TotalsPastExactCentsAreTheOverflow) {
  const SampleFamily sample;
  ProgramSettings settings = sample.settings();
  settings.fcrRate = 9e99;
  const BillInputs inputs = Customer(999999);
  EXPECT_EQ(testing::ErrorNumberOf([&] {
              FindBreakEvens(sample.rates(), inputs, settings, RATE_LARGE, RATE_HLF,
                             METHOD_STANDARD);
            }),
            kErrorOverflow);
}

// Large at a flat 0.06 dollars against HLF at 10000 kW, 720 hours: HLF bills
// 10000 + 0.05 x 5400000 dollars below a 75 % load factor, so Large is
// cheaper until 0.06 E passes 280000 dollars.
TEST(BreakEvenEnergy, HoursInMonthRateAgainstLarge) {
  RateData rates;
  SetRate(rates, RATE_LARGE, Flat(0, 0.06));
  rates.hlfDemandPrice = 1;
  rates.hlfEnergyPrice = 0.05;
  const BillInputs inputs = Customer(10000);
  const ProgramSettings settings = Settings();
  const std::vector<BreakEvenEnergy> found =
      FindBreakEvens(rates, inputs, settings, RATE_LARGE, RATE_HLF, METHOD_STANDARD);
  const std::vector<BreakEvenEnergy> expected = {
      {RATE_LARGE, RATE_HLF, METHOD_STANDARD, 4666667, 466.6667, RATE_HLF}};
  EXPECT_EQ(found, expected);
  EXPECT_EQ(found,
            ScannedBreakEvens(rates, inputs, settings, RATE_LARGE, RATE_HLF, METHOD_STANDARD));

  // With 500 hours in the month the minimum is 3750000 kWh, 197500 dollars:
  // Large is cheaper up to 3291666 kWh, then HLF.
  BillInputs shortMonth = inputs;
  shortMonth.hoursInMonth = 500;
  shortMonth.hoursInMonthText = "500";
  const std::vector<BreakEvenEnergy> shorter =
      FindBreakEvens(rates, shortMonth, settings, RATE_LARGE, RATE_HLF, METHOD_STANDARD);
  ASSERT_EQ(shorter.size(), 1u);
  EXPECT_EQ(shorter[0].energyKwh, 3291667);
}

}  // namespace
}  // namespace torve
