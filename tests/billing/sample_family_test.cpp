/*
 * Loads the sample rate family through the program's own loader and checks it in two ways: that
 * its names and key values are as expected, and that the standard and shortcut methods bill the
 * same inputs almost alike. The second check runs both methods over a grid of demands and energies
 * placed around the limits where a bill changes block or step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billing/recalculate.h"
#include "billing/shortcut_panel.h"
#include "billing/standard_panel.h"
#include "rates/data_file_reader.h"
#include "rates/rate_family_loader.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

using billing_testing::ComputeShortcutBill;
using billing_testing::ComputeStandardBill;
using billing_testing::NewProgram;
using billing_testing::SetBill;
using billing_testing::TestProgram;

// The sample family of data/, through the loader the program uses.
void LoadSampleFamily(TestProgram& t) {
  // The files must be in the test's directory before the loader is asked for them.
  t.directory.CopySampleData();
  LoadRateFamily(t.program, "FILZR.DAT");
}

TEST(SampleFamily, IsTheFamilyTheCatalogueNames) {
  auto t = NewProgram();
  LoadSampleFamily(*t);
  const RateData& rates = t->program.rates;
  EXPECT_EQ(rates.rateScheduleNames[1], "Small");
  EXPECT_EQ(rates.rateScheduleNames[2], "Medium");
  EXPECT_EQ(rates.rateScheduleNames[3], "Large");
  EXPECT_EQ(rates.rateScheduleNames[4], "HLF");
  EXPECT_LE(t->program.settings.fcrName.size(), 6u);
  EXPECT_GT(t->program.settings.fcrRate, 0);
  EXPECT_GT(rates.rateAdjPercent, 0);
  for (int rate = 1; rate <= 3; ++rate) {
    EXPECT_GT(rates.Cell(rate, 1, 1, 1), 0) << "base charge of rate " << rate;
  }
  // The reader moves forward through the file, so the skips matter: the name is the third value
  // and the percentage the fifth.
  DataFileReader none(t->directory.Read("RA-0.DAT"));
  none.SkipText();
  none.SkipText();
  EXPECT_EQ(none.ReadText(), "None");
  none.SkipText();
  EXPECT_EQ(none.ReadNumber(), 0);
}

// Standard and shortcut bills of the same inputs.
struct BillPair {
  double standardSubtotal;
  double shortcutSubtotal;
  double standardTotal;
  double shortcutTotal;
};

// Both methods write their results to the same program.bill, so the standard figures are copied
// out before the shortcut method overwrites them. One run of the common charges serves both.
BillPair BothMethods(TestProgram& t, std::int16_t rate, std::int32_t demandKw,
                     std::int32_t energyKwh) {
  SetBill(t.program, rate, demandKw, energyKwh, 7.5f, "6.25");
  ComputeCommonCharges(t.program);
  ComputeStandardBill(t.program);
  BillPair bills{};
  bills.standardSubtotal = t.program.bill.subtotal;
  bills.standardTotal = t.program.bill.totalBill;
  ComputeShortcutBill(t.program);
  bills.shortcutSubtotal = t.program.bill.subtotal;
  bills.shortcutTotal = t.program.bill.totalBill;
  return bills;
}

TEST(SampleFamily, ShortcutBillAgreesWithTheStandardBill) {
  auto t = NewProgram();
  LoadSampleFamily(*t);
  const std::vector<std::vector<std::int32_t>> demands = {
      {5, 10, 15, 16, 20, 31},
      {30, 50, 51, 100, 300, 525},
      {500, 1000, 1001, 5000, 9999},
  };
  // Hours of use on both sides of 200, 400 and 600, where the blocks change. Multiplied by the
  // demand they give energies: 201 hours at 50 kW is 10,050 kWh, just past the first block's
  // 10,000.
  const std::vector<std::int32_t> hoursUses = {0,   1,   5,   10,  50,  100, 150, 199, 200, 201,
                                               250, 399, 400, 401, 500, 599, 600, 601, 700, 1000};
  const std::vector<std::int32_t> energies = {1,    24,    25,    26,     2999,   3000,  3001,
                                              9999, 10000, 10001, 199999, 200000, 200001};
  for (std::int16_t rate = 1; rate <= 3; ++rate) {
    for (const std::int32_t demand : demands[static_cast<std::size_t>(rate - 1)]) {
      std::vector<std::int32_t> grid = energies;
      for (const std::int32_t hours : hoursUses) grid.push_back(hours * demand);
      for (const std::int32_t energy : grid) {
        SCOPED_TRACE(::testing::Message()
                     << "rate " << rate << ", " << demand << " kW, " << energy << " kWh");
        const BillPair bills = BothMethods(*t, rate, demand, energy);
        // Seven charges rounded one by one against one rounded sum.
        EXPECT_NEAR(bills.shortcutSubtotal, bills.standardSubtotal, 0.04);
        // Wider than the subtotal's limit, because that difference is carried on with tax, 0.04 x
        // 1.0625 = 0.0425, and the adjustment and tax are then brought to cents separately.
        EXPECT_NEAR(bills.shortcutTotal, bills.standardTotal, 0.06);
      }
    }
  }
}

}  // namespace
}  // namespace torve
