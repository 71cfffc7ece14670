#include "chart/chart_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace torve {
namespace {

// Two straight-line rates at 100 kW: Small $100 + 10 cents a kWh, Medium $400
// + 5 cents a kWh. They cost the same at 6000 kWh, 60 hours use.
std::optional<double> LinearBill(std::int16_t rate, std::int32_t energyKwh) {
  return rate == 1 ? 100 + 0.10 * energyKwh : 400 + 0.05 * energyKwh;
}

ChartRequest TwoRates(ChartQuantity quantity) {
  ChartRequest request;
  request.quantity = quantity;
  request.billingDemandKw = 100;
  request.rates = {{1, "Small"}, {2, "Medium"}};
  request.customerRate = 2;
  request.customerEnergyKwh = 20000;
  request.breakEvens = {{.firstRate = 1, .secondRate = 2, .energyKwh = 6000}};
  return request;
}

TEST(ChartModel, EveryRateIsPricedAtEveryWholeHour) {
  const ChartModel model = BuildChartModel(TwoRates(ChartQuantity::kTotalBill), LinearBill);
  ASSERT_EQ(model.series.size(), 2u);
  for (const ChartSeries& series : model.series) {
    ASSERT_EQ(series.points.size(), 745u);
    EXPECT_EQ(series.points.front().hoursUse, 0);
    EXPECT_EQ(series.points.back().hoursUse, 744);
  }
  EXPECT_EQ(model.series[1].rate.name, "Medium");
  EXPECT_DOUBLE_EQ(*model.series[0].points[0].value, 100);
  EXPECT_DOUBLE_EQ(*model.series[0].points[744].value, 100 + 0.10 * 74400);
  EXPECT_DOUBLE_EQ(*model.series[1].points[60].value, 700);
  // The bill axis reaches the largest bill of the month.
  EXPECT_EQ(model.valueAxis.low, 0);
  EXPECT_GE(model.valueAxis.high, 100 + 0.10 * 74400);
  EXPECT_EQ(model.hoursAxis.low, 0);
  EXPECT_EQ(model.hoursAxis.high, 744);
}

TEST(ChartModel, AverageCostIsCentsPerKwhOfTheBill) {
  const ChartModel model = BuildChartModel(TwoRates(ChartQuantity::kAverageCost), LinearBill);
  const ChartSeries& small = model.series[0];
  EXPECT_FALSE(small.points[0].value) << "no average of no energy";
  EXPECT_DOUBLE_EQ(*small.points[100].value, (100 + 0.10 * 10000) / 10000 * 100);
  // At 1 hour use Small costs $110 for 100 kWh: 110 cents a kWh, far above
  // the scale, which follows the curves from 48 hours use on.
  EXPECT_DOUBLE_EQ(*small.points[1].value, 110);
  EXPECT_LT(model.valueAxis.high, 110);
  EXPECT_GE(model.valueAxis.high, (400 + 0.05 * 4800) / 4800 * 100);
  // The axis spans the band of the curves, not down to zero.
  EXPECT_GT(model.valueAxis.low, 0);
  EXPECT_LE(model.valueAxis.low, (400 + 0.05 * 74400) / 74400 * 100);
}

TEST(ChartModel, MarkersSitOnTheirCurves) {
  const ChartModel model = BuildChartModel(TwoRates(ChartQuantity::kAverageCost), LinearBill);
  ASSERT_EQ(model.breakEvens.size(), 1u);
  EXPECT_DOUBLE_EQ(model.breakEvens[0].at.hoursUse, 60);
  EXPECT_DOUBLE_EQ(model.breakEvens[0].at.value, 700.0 / 6000 * 100);
  ASSERT_TRUE(model.customer);
  EXPECT_EQ(model.customer->rate, 2);
  EXPECT_TRUE(model.customer->onChart);
  EXPECT_DOUBLE_EQ(model.customer->at.hoursUse, 200);
  EXPECT_DOUBLE_EQ(model.customer->at.value, 1400.0 / 20000 * 100);
}

// A break-even past the month is held at the right edge, marked as such;
// one of no energy is none.
TEST(ChartModel, MarkersBeyondTheMonthAreHeldAtTheEdge) {
  ChartRequest request = TwoRates(ChartQuantity::kTotalBill);
  request.breakEvens = {{.firstRate = 1, .secondRate = 2, .energyKwh = 80000},
                        {.firstRate = 1, .secondRate = 2, .energyKwh = -100},
                        {.firstRate = 1, .secondRate = 2, .energyKwh = 74400}};
  request.customerEnergyKwh = 200000;  // 2000 hours use
  const ChartModel model = BuildChartModel(request, LinearBill);
  ASSERT_EQ(model.breakEvens.size(), 2u);
  EXPECT_EQ(model.breakEvens[0].at.hoursUse, 744);
  EXPECT_EQ(model.breakEvens[0].at.edge, ChartEdge::kBeyond);
  EXPECT_EQ(model.breakEvens[0].breakEven.energyKwh, 80000);
  EXPECT_EQ(model.breakEvens[1].at.hoursUse, 744);
  EXPECT_EQ(model.breakEvens[1].at.edge, ChartEdge::kInside);
  ASSERT_TRUE(model.customer);
  EXPECT_FALSE(model.customer->onChart);
  EXPECT_DOUBLE_EQ(model.customer->at.value, 400 + 0.05 * 200000);
  // An off-chart customer does not stretch the axis.
  EXPECT_LT(model.valueAxis.high, 400 + 0.05 * 200000);
}

TEST(ChartModel, PointsWithoutABillAreGaps) {
  // A demand whose energy leaves 32 bits after 715 hours, and a bill that
  // cannot be worked out at one energy.
  ChartRequest request = TwoRates(ChartQuantity::kTotalBill);
  request.billingDemandKw = 3'000'000;
  request.rates = {{1, "Small"}};
  const ChartBill bill = [](std::int16_t, std::int32_t energyKwh) -> std::optional<double> {
    if (energyKwh == 300'000'000) return std::nullopt;
    if (energyKwh == 330'000'000) return std::numeric_limits<double>::infinity();
    return 0.1 * energyKwh;
  };
  const ChartModel model = BuildChartModel(request, bill);
  const std::vector<ChartPoint>& points = model.series[0].points;
  EXPECT_TRUE(points[99].value);
  EXPECT_FALSE(points[100].value);
  EXPECT_FALSE(points[110].value);
  EXPECT_TRUE(points[715].value);
  EXPECT_FALSE(points[716].value);
  EXPECT_TRUE(std::isfinite(model.valueAxis.high));
}

}  // namespace
}  // namespace torve

namespace torve {
namespace {

// At 12,000 kW: Large $40,000 + 7 cents a kWh; HLF $20,000 + 6 cents a kWh
// but never less than the bill of 540 hours use (its minimum, a spike of the
// average cost far above the rest). The axis follows the curves outside the
// spike, so that their crossing at 439 hours (7.8 cents) is readable; HLF's
// curve is cut off where it comes in from above and the cut marked; a
// break-even inside the spike is held at the top edge.
TEST(ChartModel, TheMinimumBillSpikeIsCutOffAndMarked) {
  constexpr std::int32_t kDemand = 12000;
  const ChartBill bill = [](std::int16_t rate,
                            std::int32_t energyKwh) -> std::optional<ChartPrice> {
    if (rate == 3) return ChartPrice(40000 + 0.07 * energyKwh);
    const std::int32_t least = 540 * kDemand;
    if (energyKwh < least) return ChartPrice(20000 + 0.06 * least, true);
    return ChartPrice(20000 + 0.06 * energyKwh);
  };
  ChartRequest request;
  request.quantity = ChartQuantity::kAverageCost;
  request.billingDemandKw = kDemand;
  request.rates = {{3, "Large"}, {4, "HLF"}};
  request.customerRate = 3;
  request.customerEnergyKwh = 600 * kDemand;
  request.breakEvens = {{.firstRate = 3, .secondRate = 4, .energyKwh = 5'268'571},
                        {.firstRate = 4, .secondRate = 3, .energyKwh = 100 * kDemand}};
  const ChartModel model = BuildChartModel(request, bill);

  EXPECT_GE(model.valueAxis.high, (40000 + 0.07 * 48 * kDemand) / (48 * kDemand) * 100);
  EXPECT_LT(model.valueAxis.high, 20);  // HLF at 48 hours: 71 cents
  EXPECT_LE(model.valueAxis.low, (20000 + 0.06 * 744 * kDemand) / (744 * kDemand) * 100);
  // Large leaves the chart only below 48 hours, where its fixed charges do.
  ASSERT_EQ(model.series[0].cuts.size(), 1u);
  EXPECT_LE(model.series[0].cuts[0], 48);
  ASSERT_EQ(model.series[1].cuts.size(), 1u);
  EXPECT_GT(model.series[1].cuts[0], 200);
  EXPECT_LT(model.series[1].cuts[0], 439);
  EXPECT_TRUE(model.series[1].points[100].minimumBill);
  EXPECT_FALSE(model.series[1].points[600].minimumBill);

  ASSERT_EQ(model.breakEvens.size(), 2u);
  EXPECT_EQ(model.breakEvens[0].at.edge, ChartEdge::kInside);
  EXPECT_NEAR(model.breakEvens[0].at.hoursUse, 439, 1);
  EXPECT_EQ(model.breakEvens[1].at.edge, ChartEdge::kAbove);
  EXPECT_EQ(model.breakEvens[1].at.value, model.valueAxis.high);
  EXPECT_DOUBLE_EQ(model.breakEvens[1].at.hoursUse, 100);
}

// The average cost's scale follows the curves from 48 hours use on, that
// hour included: here 25 cents at exactly 48 hours, 10 from then on and 50
// at 47 hours, which the scale leaves out.
TEST(ChartModel, TheAverageCostScaleStartsAtExactlyFortyEightHours) {
  ChartRequest request = TwoRates(ChartQuantity::kAverageCost);
  request.rates = {{1, "Small"}};
  request.breakEvens.clear();
  const ChartBill bill = [](std::int16_t, std::int32_t energyKwh) -> std::optional<ChartPrice> {
    const double centsPerKwh = energyKwh == 4800 ? 25 : energyKwh == 4700 ? 50 : 10;
    return ChartPrice(centsPerKwh / 100 * energyKwh);
  };
  const ChartModel model = BuildChartModel(request, bill);
  EXPECT_DOUBLE_EQ(*model.series[0].points[48].value, 25);
  EXPECT_GE(model.valueAxis.high, 25);
  EXPECT_LT(model.valueAxis.high, 50);
}

}  // namespace
}  // namespace torve
