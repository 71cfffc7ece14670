#include "compare/rate_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compare/cheapest_map.h"
#include "tests/compare/fixture_family.h"
#include "tests/compare/sample_family.h"

namespace torve {
namespace {

using compare_testing::Customer;
using compare_testing::SampleFamily;

// Compares each option only with the last rate added, so the two method lines of a rate merge into
// one entry only while they stand next to each other.
std::vector<std::int16_t> EligibleRates(const RateComparison& comparison) {
  std::vector<std::int16_t> rates;
  for (const RateOption& option : comparison.options) {
    if (option.eligible && (rates.empty() || rates.back() != option.rate)) {
      rates.push_back(option.rate);
    }
  }
  return rates;
}

TEST(RateComparison, ListsEveryRateUnderBothMethodsAndHlfOnce) {
  SampleFamily sample;
  // Two eligible rates make one pair under each method, hence 2, and a single rate makes none. The
  // demands sit on both sides of each change: Medium joins at 30 kW and Small drops out after 31.
  const struct {
    std::int32_t demandKw;
    std::vector<std::int16_t> eligible;
    std::size_t pairs;
  } cases[] = {
      {0, {RATE_SMALL}, 0},  // raised to 5 kW
      {29, {RATE_SMALL}, 0},
      {30, {RATE_SMALL, RATE_MEDIUM}, 2},
      {31, {RATE_SMALL, RATE_MEDIUM}, 2},
      {32, {RATE_MEDIUM}, 0},
      {525, {RATE_MEDIUM, RATE_LARGE}, 2},
      {526, {RATE_LARGE}, 0},
      {10000, {RATE_LARGE, RATE_HLF}, 2},
  };
  for (const auto& c : cases) {
    const RateComparison comparison = CompareRates(
        sample.rates(), Customer(c.demandKw, 100 * c.demandKw), sample.settings(), true);
    // Three rates under two methods plus HLF once make seven lines, listed whether eligible or
    // not. The assertion stops the test before the fixed positions below are read.
    ASSERT_EQ(comparison.options.size(), 7u);
    EXPECT_EQ(comparison.options[6].rate, RATE_HLF);
    EXPECT_EQ(comparison.options[6].method, HLF_OWN_METHOD);
    EXPECT_EQ(comparison.options[3].method, METHOD_SHORTCUT);
    EXPECT_EQ(EligibleRates(comparison), c.eligible) << c.demandKw;
    ASSERT_EQ(comparison.pairs.size(), c.pairs) << c.demandKw;
    // With one eligible rate there are no pairs, so eligible[1] is not read where it does not
    // exist.
    for (const RatePair& pair : comparison.pairs) {
      EXPECT_EQ(pair.firstRate, c.eligible[0]);
      EXPECT_EQ(pair.secondRate, c.eligible[1]);
    }
  }
}

TEST(RateComparison, CheapestSavingAndTheWorksheetsOwnChoice) {
  SampleFamily sample;
  // 30 kW, 6000 kWh: Small standard 774.74, Medium standard 706.25.
  const BillInputs inputs = Customer(30, 6000);
  const RateComparison small = CompareRates(sample.rates(), inputs, sample.settings(), false);
  EXPECT_EQ(small.selected, 0);
  EXPECT_EQ(small.cheapest, 2);  // Medium shortcut ties it and comes later
  EXPECT_EQ(small.options[2].payableCents, 70625);
  EXPECT_EQ(small.options[3].payableCents, 70625);
  EXPECT_EQ(small.selectedCents, 77474);
  // 77474 - 70625 = 6849 cents, the selected bill less the cheapest one.
  EXPECT_EQ(small.savingCents, 6849);
  EXPECT_TRUE(small.pairs.empty());

  // The rate typed is clamped as on the worksheet: Small at 600 kW is Large.
  const RateComparison clamped =
      CompareRates(sample.rates(), Customer(600, 6000), sample.settings(METHOD_SHORTCUT), false);
  // Each rate takes two positions, standard first, so Large under the shortcut is 5.
  EXPECT_EQ(clamped.selected, 5);

  // A method the worksheet does not know shows the minimum bill: no line is
  // the worksheet's, the saving is against that bill.
  const RateComparison unknown = CompareRates(sample.rates(), inputs, sample.settings(3), false);
  // Here selected is -1 and must not be used as a position in options.
  EXPECT_EQ(unknown.selected, -1);
  EXPECT_EQ(unknown.savingCents, unknown.selectedCents - 70625);
}

TEST(RateComparison, TakingAnOptionSetsRateAndMethodAndHlfKeepsTheMethod) {
  BillInputs inputs = Customer(10000);
  ProgramSettings settings;
  settings.calcMethod = METHOD_SHORTCUT;
  TakeOption({RATE_LARGE, METHOD_STANDARD, true, {}, 0}, inputs, settings);
  EXPECT_EQ(inputs.selectedRate, RATE_LARGE);
  EXPECT_EQ(settings.calcMethod, METHOD_STANDARD);
  // Taking Large has just set the standard method, so the shortcut is put back to show that HLF
  // leaves it alone.
  settings.calcMethod = METHOD_SHORTCUT;
  TakeOption({RATE_HLF, HLF_OWN_METHOD, true, {}, 0}, inputs, settings);
  EXPECT_EQ(inputs.selectedRate, RATE_HLF);
  EXPECT_EQ(settings.calcMethod, METHOD_SHORTCUT);
}

TEST(CheapestMap, DemandScaleSpansTheFamilyWithTheEligibilityEdges) {
  SampleFamily sample;
  const CheapestMap map =
      MapCheapestRates(sample.rates(), Customer(250, 90000), sample.settings(), 50, 9);
  ASSERT_EQ(map.demandsKw.size(), 50u);
  EXPECT_EQ(map.demandsKw.front(), 5);
  EXPECT_EQ(map.demandsKw.back(), 20000);
  EXPECT_TRUE(std::is_sorted(map.demandsKw.begin(), map.demandsKw.end()));
  // Together with the sorted check this means strictly rising demands, with no column twice.
  EXPECT_EQ(std::adjacent_find(map.demandsKw.begin(), map.demandsKw.end()), map.demandsKw.end());
  for (const std::int32_t edge : {30, 500, 10000}) {
    EXPECT_NE(std::find(map.demandsKw.begin(), map.demandsKw.end(), edge), map.demandsKw.end())
        << edge;
  }
  // Nine rows make eight equal steps from 744 down to 0, each 744 / 8 = 93 hours, with the highest
  // use in the first row.
  EXPECT_EQ(map.hoursUse, (std::vector<std::int32_t>{744, 651, 558, 465, 372, 279, 186, 93, 0}));
  EXPECT_EQ(map.demandsKw[static_cast<std::size_t>(map.customerColumn)], 245);
  // 90000 kWh / 250 kW = 360 hours, which is 12 away from the 372 row and 81 from the 279 row.
  EXPECT_EQ(map.hoursUse[static_cast<std::size_t>(map.customerRow)], 372);  // 360 hours use

  // A customer beyond the scale stretches it to their demand.
  const CheapestMap big =
      MapCheapestRates(sample.rates(), Customer(60000, 0), sample.settings(), 50, 9);
  EXPECT_EQ(big.demandsKw.back(), 60000);
  // Column 49 is the last of 50, and row 8 is the last of nine, where hours use is 0.
  EXPECT_EQ(big.customerColumn, 49);
  EXPECT_EQ(big.customerRow, 8);

  EXPECT_EQ(DemandAxisText(map).substr(0, 12), "5   10     3");
}

// Every cell is the cheapest line the comparison lists for that demand and
// energy, in the letter of its rate and method.
// Each cell is the comparison's cheapest line, but a rate's shortcut bill
// cheaper than its standard one by less than 0.1 % of the bill is a tie, drawn
// with the standard letter: a cent apart, the methods make no noise of letters.
TEST(CheapestMap, EachCellIsTheComparisonsCheapestLineTheStandardOnATie) {
  SampleFamily sample;
  BillInputs inputs = Customer(250, 90000);
  inputs.taxPercent = 6;
  inputs.excessReactiveRkva = 40;
  const CheapestMap map = MapCheapestRates(sample.rates(), inputs, sample.settings(), 50, 9);
  int ties = 0;
  for (std::size_t column = 0; column < map.demandsKw.size(); ++column) {
    for (std::size_t row = 0; row < map.hoursUse.size(); ++row) {
      BillInputs cell = inputs;
      cell.billingDemandKw = map.demandsKw[column];
      cell.energyKwh = map.demandsKw[column] * map.hoursUse[row];
      const RateComparison comparison =
          CompareRates(sample.rates(), cell, sample.settings(), false);
      const RateOption& cheapest =
          comparison.options[static_cast<std::size_t>(comparison.cheapest)];
      char expected = MapLetter(cheapest.rate, cheapest.method);
      for (const RateOption& option : comparison.options) {
        if (cheapest.method == METHOD_SHORTCUT && option.rate == cheapest.rate &&
            option.method == METHOD_STANDARD && option.eligible &&
            static_cast<double>(option.payableCents - cheapest.payableCents) <
                0.001 * static_cast<double>(cheapest.payableCents)) {
          expected = MapLetter(option.rate, METHOD_STANDARD);
          ++ties;
        }
      }
      EXPECT_EQ(map.cells[row][column], expected)
          << cell.billingDemandKw << " kW, " << cell.energyKwh << " kWh";
    }
  }
  EXPECT_GT(ties, 0) << "the customer's map has methods a cent apart";
}

// Upper case stands for the standard method and lower case for the shortcut, while HLF has the
// single letter H.
TEST(CheapestMap, LettersTellRateAndMethod) {
  EXPECT_EQ(MapLetter(RATE_SMALL, METHOD_STANDARD), 'S');
  EXPECT_EQ(MapLetter(RATE_MEDIUM, METHOD_SHORTCUT), 'm');
  EXPECT_EQ(MapLetter(RATE_LARGE, METHOD_STANDARD), 'L');
  EXPECT_EQ(MapLetter(RATE_HLF, HLF_OWN_METHOD), 'H');
}

}  // namespace
}  // namespace torve
