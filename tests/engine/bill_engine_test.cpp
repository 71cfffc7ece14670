#include "engine/bill_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/average_cost_curve.h"
#include "engine/rate_eligibility.h"
#include "platform/runtime_error.h"
#include "tests/engine/engine_family.h"

namespace torve {
namespace {

using engine_testing::EngineFamily;
using engine_testing::EngineSettings;

BillInputs Inputs(std::int16_t rate, std::int32_t demandKw, std::int32_t energyKwh,
                  double taxPercent = 0, std::int16_t hoursInMonth = 720) {
  BillInputs inputs;
  inputs.selectedRate = rate;
  inputs.billingDemandKw = demandKw;
  inputs.energyKwh = energyKwh;
  inputs.taxPercent = taxPercent;
  inputs.hoursInMonth = hoursInMonth;
  return inputs;
}

// Every amount worked out by hand from the engine family's prices.
TEST(ComputeBill, GivesTheBillTheWorksheetShows) {
  struct Case {
    const char* name;
    BillInputs inputs;
    std::int16_t method;
    double adjustmentPercent;
    double totalBill;
    double payableTotal;
    bool minimumBill;
    bool averageCostShown;
    double averageCostCents;
  };
  const Case cases[] = {
      // 15 kW above the allowance at 3 dollars + base 10 = 55, less 2 %; the
      // method's bill is the base charge alone.
      {"small minimum bill", Inputs(1, 20, 0), 1, 2, 9.80, 53.90, true, false, 0},
      // 2000 + 1800 + 800 energy, base 40, fuel 500 = 5140, less 102.80.
      {"medium standard", Inputs(2, 100, 50000), 1, 2, 5037.20, 5037.20, false, true, 10.3},
      // Block 3 (500 hours), step 3 (100 kW): 40 + 200 + 4000, fuel 500 = 4740.
      {"medium shortcut", Inputs(2, 100, 50000), 2, 2, 4645.20, 4645.20, false, true, 9.5},
      // 6.25 % of 5037.20 is 314.825, rounded half up to 314.83.
      {"tax with decimals", Inputs(2, 100, 50000, 6.25), 1, 2, 5352.03, 5352.03, false, true, 10.3},
      // -1.5 % of 5140 is -77.10, which raises the bill.
      {"negative adjustment", Inputs(2, 100, 50000), 1, -1.5, 5217.10, 5217.10, false, true, 10.3},
      // 75 % load factor exactly: the energy used is billed.
      {"hlf at 75 %", Inputs(4, 10000, 5400000), 1, 2, 353584, 353584, false, true, 6.7},
      // 50 %: the energy of 75 % is billed; the fuel follows the energy used.
      // The average cost stands beside the HLF bill even so.
      {"hlf below 75 %", Inputs(4, 10000, 3600000), 2, 2, 335944, 335944, true, true, 9.5},
      // No method: the minimum bill is the bill.
      {"unknown method", Inputs(2, 100, 50000), 3, 2, 735, 735, true, false, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RateData rates = EngineFamily();
    rates.rateAdjPercent = c.adjustmentPercent;
    const BillResult bill = ComputeBill(rates, c.inputs, EngineSettings(c.method));
    EXPECT_NEAR(bill.totalBill, c.totalBill, 1e-9);
    EXPECT_NEAR(bill.payableTotal, c.payableTotal, 1e-9);
    EXPECT_EQ(bill.minimumBill, c.minimumBill);
    EXPECT_EQ(bill.averageCostShown, c.averageCostShown);
    EXPECT_EQ(bill.averageCostCents, c.averageCostCents);
    EXPECT_FLOAT_EQ(bill.hoursUse, static_cast<float>(c.inputs.energyKwh) /
                                       static_cast<float>(c.inputs.billingDemandKw));
  }
}

// Prices that are exact binary fractions put the charges of a small family on
// exact half cents: each charge goes up to the next cent, below zero too.
TEST(ComputeBill, ChargesOnHalfCentsGoUp) {
  struct Case {
    double price;  // energy price in every cell and of HLF, and the fuel rate
    std::int32_t energyKwh;
    double charge;
  };
  const Case cases[] = {
      {0.125, 1, 0.13}, {0.125, 3, 0.38}, {0.375, 1, 0.38}, {-0.125, 1, -0.12}, {-0.125, 3, -0.37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.energyKwh << " kWh at " << c.price);
    RateData rates = EngineFamily();
    for (int block = 1; block <= 4; ++block) {
      for (int step = 1; step <= 4; ++step) rates.Cell(1, block, step, 3) = c.price;
    }
    rates.hlfEnergyPrice = c.price;
    ProgramSettings settings = EngineSettings();
    settings.fcrRate = c.price;

    const BillResult small = ComputeBill(rates, Inputs(1, 5, c.energyKwh), settings);
    EXPECT_DOUBLE_EQ(small.fuelCost, c.charge);
    EXPECT_DOUBLE_EQ(small.firstBlockStepCharge[1], c.charge);

    // 75 % of 10000 kW over 720 hours is billed as used; one kWh more puts
    // the HLF energy charge on a half cent as well.
    const BillResult hlf = ComputeBill(rates, Inputs(4, 10000, 5400000 + c.energyKwh), settings);
    EXPECT_DOUBLE_EQ(hlf.hlfEnergyCharge, 5400000 * c.price + c.charge);
  }
}

TEST(ComputeBill, PricesInputsAsTheWorksheetNormalisesThem) {
  const RateData rates = EngineFamily();
  const ProgramSettings settings = EngineSettings();
  struct Case {
    BillInputs raw;
    BillInputs normalised;
  };
  const Case cases[] = {
      {Inputs(1, 3, 100), Inputs(1, 5, 100)},                        // demand raised to 5 kW
      {Inputs(2, 20, 1000), Inputs(1, 20, 1000)},                    // Medium needs 30 kW
      {Inputs(1, 600, 1000), Inputs(3, 600, 1000)},                  // Small ends at 31 kW
      {Inputs(4, 9999, 1000), Inputs(3, 9999, 1000)},                // HLF needs 10000 kW
      {Inputs(4, 10000, 1000, 0, 0), Inputs(4, 10000, 1000, 0, 1)},  // no hours: one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "rate " << c.raw.selectedRate << " at " << c.raw.billingDemandKw << " kW");
    EXPECT_TRUE(NeedsNormalising(c.raw));
    const BillInputs normalised = NormalisedInputs(c.raw);
    EXPECT_EQ(normalised.billingDemandKw, c.normalised.billingDemandKw);
    EXPECT_EQ(normalised.selectedRate, c.normalised.selectedRate);
    EXPECT_EQ(normalised.hoursInMonth, c.normalised.hoursInMonth);
    EXPECT_FALSE(NeedsNormalising(normalised));
    EXPECT_EQ(ComputeBill(rates, c.raw, settings).payableTotal,
              ComputeBill(rates, c.normalised, settings).payableTotal);
  }
}

TEST(NormalisedInputs, SetsTheTextsTheWorksheetShows) {
  BillInputs inputs = Inputs(4, 2, 0, 0, 0);
  inputs.billingDemandText = "2";
  inputs.hoursInMonthText = "0";
  BillInputs normalised = NormalisedInputs(inputs);
  EXPECT_EQ(normalised.billingDemandText, "5");
  EXPECT_EQ(normalised.hoursInMonthText, "1");

  inputs.hoursInMonth = MOST_HOURS_IN_MONTH;
  inputs.hoursInMonthText = "99999";
  normalised = NormalisedInputs(inputs);
  EXPECT_EQ(normalised.hoursInMonth, 1500);
  EXPECT_EQ(normalised.hoursInMonthText, "1500");
}

// A data value that makes any amount infinite or not a number, or larger than
// cents tell apart, is an overflow, never a bill: a fuel price of 1e308 would
// show "-$0.00" and write "-NAN"; one of 1e12 a total of 16 digits whose cents
// a double cannot hold.
TEST(ComputeBill, AmountThatIsNotFiniteIsAnOverflow) {
  constexpr double kHuge = 1e308;
  struct Case {
    const char* name;
    std::int16_t rate;
    std::int32_t demandKw;
    double fcrRate;
    double energyPrice;  // in every cell of the rate
    float excessReactiveRkva;
  };
  const Case cases[] = {
      {"fuel of a standard bill", 2, 100, kHuge, 0.10, 0},
      {"fuel past what cents tell apart", 2, 100, 1e12, 0.10, 0},
      {"hlf fuel past what cents tell apart", 4, 10000, 1e12, 0.10, 0},
      {"energy price past what cents tell apart", 1, 20, 0.01, 1e12, 0},
      {"fuel of an HLF bill", 4, 10000, kHuge, 0.10, 0},
      {"energy price", 1, 20, 0.01, kHuge, 0},
      {"hlf energy price", 4, 10000, 0.01, kHuge, 0},
      {"energy price not a number", 3, 600, 0.01, std::numeric_limits<double>::quiet_NaN(), 0},
      {"excess reactive", 2, 100, 0.01, 0.10, std::numeric_limits<float>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RateData rates = EngineFamily();
    for (int block = 1; block <= 4; ++block) {
      for (int step = 1; step <= 4; ++step) rates.Cell(c.rate, block, step, 3) = c.energyPrice;
    }
    rates.hlfEnergyPrice = c.energyPrice;
    rates.excessReactivePrice[static_cast<std::size_t>(c.rate)] = kHuge;
    ProgramSettings settings = EngineSettings();
    settings.fcrRate = c.fcrRate;
    BillInputs inputs = Inputs(c.rate, c.demandKw, 5000);
    inputs.excessReactiveRkva = c.excessReactiveRkva;
    for (const std::int16_t method : {1, 2}) {
      settings.calcMethod = method;
      try {
        ComputeBill(rates, inputs, settings);
        ADD_FAILURE() << "no error raised under method " << method;
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), kErrorOverflow);
      }
    }
  }
  // The same family prices a bill that does not reach the huge value.
  RateData rates = EngineFamily();
  ProgramSettings settings = EngineSettings();
  settings.fcrRate = kHuge;
  EXPECT_EQ(ComputeBill(rates, Inputs(2, 100, 0), settings).fuelCost, 0);
}

TEST(RateEligibility, NamesTheDemandsEachRateNeeds) {
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int16_t rate;
    DemandRange range;
  };
  const Case cases[] = {{1, {kLeast, 31}}, {2, {30, 525}}, {3, {500, kMost}}, {4, {10000, kMost}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const DemandRange range = DemandRangeFor(c.rate);
    EXPECT_EQ(range.fromKw, c.range.fromKw);
    EXPECT_EQ(range.toKw, c.range.toKw);
    // The range agrees with the eligibility at both ends and just outside them.
    for (const std::int32_t demand : {range.fromKw, range.toKw}) {
      const AllowedRates allowed = AllowedRatesFor(demand);
      EXPECT_TRUE(allowed.lowest <= c.rate && c.rate <= allowed.highest) << demand;
    }
    if (range.fromKw != kLeast) {
      const AllowedRates below = AllowedRatesFor(range.fromKw - 1);
      EXPECT_FALSE(below.lowest <= c.rate && c.rate <= below.highest);
    }
    if (range.toKw != kMost) {
      const AllowedRates above = AllowedRatesFor(range.toKw + 1);
      EXPECT_FALSE(above.lowest <= c.rate && c.rate <= above.highest);
    }
  }
}

TEST(AverageCostCurve, PricesEveryTenHoursUseAsOneBill) {
  const RateData rates = EngineFamily();
  const ProgramSettings settings = EngineSettings(2);
  const AverageCostCurve curve = ComputeAverageCostCurve(rates, Inputs(2, 250, 12345), settings);
  EXPECT_EQ(curve.billingDemandKw, 250);
  ASSERT_EQ(curve.points.size(), 71u);
  for (std::size_t i = 0; i < curve.points.size(); ++i) {
    const CurvePoint& point = curve.points[i];
    SCOPED_TRACE(point.hoursUse);
    EXPECT_EQ(point.hoursUse, static_cast<std::int32_t>(i) * 10);
    EXPECT_EQ(point.energyKwh, point.hoursUse * 250);
    const BillResult bill = ComputeBill(rates, Inputs(2, 250, point.energyKwh), settings);
    EXPECT_EQ(point.totalBill, bill.totalBill);
    EXPECT_EQ(point.minimumBill, bill.minimumBill);
  }
  // Cents of the total bill per kWh, cut down (not rounded) to two decimals.
  EXPECT_EQ(curve.points[0].averageCostCents, 0);
  EXPECT_EQ(TotalBillCentsPerKwh(9650.44, 100000), 9.65);
  EXPECT_EQ(TotalBillCentsPerKwh(1.2399, 10), 12.39);
}

TEST(AverageCostCurve, EnergyBeyond32BitsIsAnOverflow) {
  try {
    ComputeAverageCostCurve(EngineFamily(), Inputs(3, 5000000, 0), EngineSettings());
    ADD_FAILURE() << "no error raised";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorOverflow);
  }
}

}  // namespace
}  // namespace torve
