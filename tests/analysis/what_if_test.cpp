/*
 * Checks the what-if answers for one customer against bills and pricing pieces worked out
 * directly: the next point where pricing changes, the price of one more unit, peak shaving and the
 * correction of reactive demand. The tests build inputs with Customer, vary them with WithEnergy,
 * WithDemand or WithExcessReactive, and price them with PayableCents. Expected amounts are mostly
 * differences of whole bills in cents, so they follow the sample rates instead of repeating them.
 */
#include "analysis/what_if.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/bill_engine.h"
#include "state/constants.h"
#include "state/working_state.h"
#include "tests/compare/sample_family.h"

namespace torve {
namespace {

using compare_testing::SampleFamily;

constexpr InputLimits kLimits{999999, 99999999};

BillInputs Customer(std::int32_t demandKw, std::int32_t energyKwh, std::int16_t rate,
                    float rkva = 0, double tax = 0, std::int16_t hours = 720) {
  // Numbers and their texts are set together because the inputs hold both. The result is
  // normalised, so the tests read the rate back from it instead of relying on the one they passed.
  BillInputs inputs;
  inputs.billingDemandKw = demandKw;
  inputs.billingDemandText = std::to_string(demandKw);
  inputs.energyKwh = energyKwh;
  inputs.energyText = std::to_string(energyKwh);
  inputs.selectedRate = rate;
  inputs.excessReactiveRkva = rkva;
  inputs.taxPercent = tax;
  inputs.hoursInMonth = hours;
  inputs.hoursInMonthText = std::to_string(hours);
  return NormalisedInputs(inputs);
}

// The first value above the customer's where the piece differs, one at a time.
std::optional<std::int32_t> ScannedChange(const SampleFamily& family, const BillInputs& inputs,
                                          const ProgramSettings& settings, ChangeAxis axis,
                                          std::int32_t scanTo) {
  // Each candidate is compared with the piece at the customer's own inputs, not with its
  // neighbour. Up to the first difference the two tests agree, and the scan stops there.
  const PricingPiece start = PricingPieceOf(family.rates(), inputs, settings);
  const std::int32_t from = axis == ChangeAxis::kEnergy ? inputs.energyKwh : inputs.billingDemandKw;
  for (std::int32_t value = from + 1; value <= scanTo; ++value) {
    const BillInputs at =
        axis == ChangeAxis::kEnergy ? WithEnergy(inputs, value) : WithDemand(inputs, value);
    if (!(PricingPieceOf(family.rates(), at, settings) == start)) return value;
  }
  return std::nullopt;
}

TEST(WhatIf, NextChangePointIsTheFirstOfAFullScan) {
  SampleFamily family;
  // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
  std::mt19937 random(2026);
  // Some demands sit on both sides of a rate limit: Medium becomes allowed at 30 kW, and Small is
  // no longer allowed at 32.
  const std::int32_t demands[] = {5, 12, 29, 30, 31, 32, 80, 450, 499, 500, 525, 526, 2000, 9990};
  for (int i = 0; i < 40; ++i) {
    const std::int32_t demand = demands[random() % std::size(demands)];
    // At most 700 kWh for each kW: a demand of 5 draws from 0 to 3,500 kWh. The + 1 lets the upper
    // end itself be drawn.
    const std::int32_t energy =
        static_cast<std::int32_t>(random() % (static_cast<std::uint32_t>(demand) * 700 + 1));
    const auto rate = static_cast<std::int16_t>(RATE_SMALL + random() % 4);
    const BillInputs inputs = Customer(demand, energy, rate, static_cast<float>(random() % 40),
                                       static_cast<double>(random() % 8));
    const ProgramSettings settings =
        family.settings(random() % 2 == 0 ? METHOD_STANDARD : METHOD_SHORTCUT);
    for (const ChangeAxis axis : {ChangeAxis::kEnergy, ChangeAxis::kDemand}) {
      SCOPED_TRACE(std::to_string(inputs.billingDemandKw) + " kW, " + std::to_string(energy) +
                   " kWh, rate " + std::to_string(inputs.selectedRate) + ", method " +
                   std::to_string(settings.calcMethod) +
                   (axis == ChangeAxis::kEnergy ? ", energy" : ", demand"));
      const std::int32_t from =
          axis == ChangeAxis::kEnergy ? inputs.energyKwh : inputs.billingDemandKw;
      // The scan prices a piece for each value, so its reach is bounded: 200,000 kWh or 12,000 kW
      // above the customer.
      const std::int32_t scanTo = from + (axis == ChangeAxis::kEnergy ? 200000 : 12000);
      const ChangePoint point = NextChangePoint(family.rates(), inputs, settings, kLimits, axis);
      const std::optional<std::int32_t> scanned =
          ScannedChange(family, inputs, settings, axis, scanTo);
      if (scanned) {
        ASSERT_TRUE(point.found);
        EXPECT_EQ(point.at, *scanned);
      } else {
        // A scan without a result does not prove that there is no change point, only that none
        // lies up to scanTo. A point further on is therefore accepted.
        EXPECT_TRUE(!point.found || point.at > scanTo);
      }
    }
  }
}

TEST(WhatIf, ChangePointsSayWhatChanges) {
  SampleFamily family;
  // Binding a reference to a member of the temporary keeps the whole WorkingState alive until the
  // end of the test.
  const auto& names = WorkingState{}.rateNames;
  // The field at is the first value on the new piece, not the last on the old one: a block that
  // ends at 8,000 kWh gives 8,001.
  struct Case {
    const char* name;
    BillInputs inputs;
    std::int16_t method;
    ChangeAxis axis;
    std::int32_t at;
    std::vector<std::string> changes;
  };
  const Case cases[] = {
      // 25 kWh of step 1 on Small, then step 2.
      {"small step edge",
       Customer(10, 20, RATE_SMALL),
       METHOD_STANDARD,
       ChangeAxis::kEnergy,
       26,
       {"the next kWh falls in block 1, step 2"}},
      // 200 kWh per kW: block 2 begins after 200 x 40 = 8,000 kWh.
      {"block edge",
       Customer(40, 7990, RATE_MEDIUM),
       METHOD_STANDARD,
       ChangeAxis::kEnergy,
       8001,
       {"the next kWh falls in block 2"}},
      // Small ends at 31 kW: at 30 Medium becomes allowed, at 32 the rate moves.
      {"eligibility band",
       Customer(20, 4000, RATE_SMALL),
       METHOD_STANDARD,
       ChangeAxis::kDemand,
       30,
       {"Medium becomes allowed"}},
      {"rate moves",
       Customer(30, 4000, RATE_SMALL),
       METHOD_STANDARD,
       ChangeAxis::kDemand,
       32,
       {"Small is no longer allowed", "the rate moves from Small to Medium"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChangePoint point =
        NextChangePoint(family.rates(), c.inputs, family.settings(c.method), kLimits, c.axis);
    ASSERT_TRUE(point.found);
    EXPECT_EQ(point.at, c.at);
    // The order of the texts counts too: at 32 kW the loss of Small comes before the move to
    // Medium.
    EXPECT_EQ(PieceChanges(point.before, point.after, names), c.changes);
  }
}

TEST(WhatIf, ChangePointPricesAreDifferencesOfBills) {
  SampleFamily family;
  const BillInputs inputs = Customer(40, 7990, RATE_MEDIUM);
  const ProgramSettings settings = family.settings();
  const ChangePoint point =
      NextChangePoint(family.rates(), inputs, settings, kLimits, ChangeAxis::kEnergy);
  const auto cents = [&](std::int32_t kwh) {
    return PayableCents(family.rates(), WithEnergy(inputs, kwh), settings);
  };
  ASSERT_TRUE(point.found);
  // The price before is that of the unit that reaches the point, the price after that of the unit
  // beyond it. For a point at 8,001 these are bill(8001) - bill(8000) and bill(8002) - bill(8001),
  // with the rounding of each bill included.
  EXPECT_EQ(point.priceBeforeCents, cents(point.at) - cents(point.at - 1));
  EXPECT_EQ(point.priceAfterCents, cents(point.at + 1) - cents(point.at));
}

TEST(WhatIf, NothingPastTheFieldLimits) {
  SampleFamily family;
  // Demand and energy both stand at their limits, so one more unit of either could not be entered.
  // The prices come back empty and the searches find nothing.
  const BillInputs inputs = Customer(kLimits.mostDemandKw, kLimits.mostEnergyKwh, RATE_HLF);
  const ProgramSettings settings = family.settings();
  EXPECT_FALSE(NextKwhCents(family.rates(), inputs, settings, kLimits));
  EXPECT_FALSE(NextKwCents(family.rates(), inputs, settings, kLimits));
  EXPECT_FALSE(
      NextChangePoint(family.rates(), inputs, settings, kLimits, ChangeAxis::kEnergy).found);
  EXPECT_FALSE(
      NextChangePoint(family.rates(), inputs, settings, kLimits, ChangeAxis::kDemand).found);
}

TEST(WhatIf, ShavingRunsDownToTheLeastDemandAndMarksTheCheapestChanging) {
  SampleFamily family;
  const BillInputs inputs = Customer(100, 30000, RATE_MEDIUM);
  const ProgramSettings settings = family.settings();
  // Steps of 30 kW give 100, 70, 40 and 10. The next would be -20, so the last row is the least
  // demand, 5.
  const std::vector<ShavingRow> rows = PeakShaving(family.rates(), inputs, settings, 30);
  std::vector<std::int32_t> demands;
  for (const ShavingRow& row : rows) demands.push_back(row.demandKw);
  EXPECT_EQ(demands, (std::vector<std::int32_t>{100, 70, 40, 10, 5}));
  // Savings are measured from the unshaved bill, not from the row above, so the first row saves 0.
  const std::int64_t own = PayableCents(family.rates(), inputs, settings);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].demandKw);
    const BillInputs shaved = WithDemand(inputs, rows[i].demandKw);
    EXPECT_EQ(rows[i].rate, shaved.selectedRate);
    EXPECT_EQ(rows[i].savingCents, own - PayableCents(family.rates(), shaved, settings));
    // The first row has nothing above it and is not marked; a later one is marked only when its
    // cheapest choice differs from that of the row just before.
    EXPECT_EQ(rows[i].cheapestChanges, i > 0 && !(rows[i].cheapest == rows[i - 1].cheapest));
  }
  // 10 kW allows only Small: the cheapest is no longer Medium's.
  EXPECT_EQ(rows[3].rate, RATE_SMALL);
  EXPECT_TRUE(rows[3].cheapestChanges);
}

TEST(WhatIf, ReactiveCorrectionAndItsPayback) {
  SampleFamily family;
  const ProgramSettings settings = family.settings();
  const BillInputs inputs = Customer(100, 30000, RATE_MEDIUM, 12.5F);
  const ReactiveCorrection correction = CorrectReactive(family.rates(), inputs, settings, 30.0);
  const std::int64_t own = PayableCents(family.rates(), inputs, settings);
  const std::int64_t corrected =
      PayableCents(family.rates(), WithExcessReactive(inputs, 0), settings);
  EXPECT_EQ(correction.savingCents, own - corrected);
  // The payback divides by the saving, so a saving of zero has to stop the test here.
  ASSERT_GT(correction.savingCents, 0);
  // 12.5 rkva at 30.0 dollars each cost 375 dollars. The payback is that cost divided by the
  // saving in dollars, hence the division of the cents by 100.
  EXPECT_DOUBLE_EQ(*correction.costDollars, 375.0);
  EXPECT_DOUBLE_EQ(*correction.paybackMonths,
                   375.0 / (static_cast<double>(correction.savingCents) / 100));
  // Nothing to correct: no saving, no payback.
  const ReactiveCorrection none =
      CorrectReactive(family.rates(), Customer(100, 30000, RATE_MEDIUM), settings, 30.0);
  EXPECT_EQ(none.savingCents, 0);
  EXPECT_FALSE(none.paybackMonths);
}

TEST(WhatIf, ShavingTenPercentRoundsToWholeKilowatts) {
  struct Case {
    std::int32_t demand;
    std::int32_t shaved;
  };
  // Ten percent off 104 is 93.6, which becomes 94; off 105 it is 94.5, which also becomes 94. Off
  // 5 it is 4.5, but the demand stays at 5, the least there is.
  for (const Case c : {Case{100, 90}, Case{105, 94}, Case{104, 94}, Case{5, 5}, Case{6, 5}}) {
    SCOPED_TRACE(c.demand);
    EXPECT_EQ(ShavedDemandKw(c.demand, WHAT_IF_SHAVING_PERCENT), c.shaved);
  }
}

}  // namespace
}  // namespace torve
