#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "billing/recalculate.h"
#include "billing/shortcut_method.h"
#include "billing/standard_method.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

using billing_testing::NewProgram;
using billing_testing::SetBill;
using billing_testing::TestProgram;

// The fields of a data file: quoted texts, other fields up to a comma or line end.
class Fields {
 public:
  explicit Fields(std::string text) : text_(std::move(text)) {}
  std::string Next() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\r' || text_[at_] == '\n')) {
      ++at_;
    }
    std::string field;
    if (at_ < text_.size() && text_[at_] == '"') {
      const std::size_t close = text_.find('"', at_ + 1);
      field = text_.substr(at_ + 1, close - at_ - 1);
      at_ = close + 1;
    }
    while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n') {
      field += text_[at_++];
    }
    ++at_;
    return field;
  }
  double Number() { return std::strtod(Next().c_str(), nullptr); }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Reads the sample family the way the data files lay it out.
void LoadSampleFamily(TestProgram& t) {
  t.directory.CopySampleData();
  RateData& rates = t.program.rates;
  rates = RateData{};
  Fields catalogue(t.directory.Read("FILZR.DAT"));
  std::vector<std::string> names;
  for (int i = 0; i < 7; ++i) names.push_back(catalogue.Next());
  for (int rate = 1; rate <= 4; ++rate) {
    const auto r = static_cast<std::size_t>(rate);
    Fields file(t.directory.Read(names[r - 1]));
    file.Next();
    rates.rateScheduleNames[r] = file.Next();
    file.Next();
    rates.excessReactivePrice[r] = file.Number();
    rates.minBillDemandPrice[r] = file.Number();
    rates.minBillDemandAllowanceKw[r] = file.Number();
    if (rate == 4) {
      file.Next();
      rates.hlfBaseCharge = file.Number();
      rates.hlfDemandPrice = file.Number();
      rates.hlfEnergyPrice = file.Number();
      continue;
    }
    for (int block = 1; block <= 4; ++block) {
      file.Next();
      for (int step = 1; step <= 4; ++step) {
        for (int component = 1; component <= 3; ++component) {
          rates.Cell(rate, block, step, component) = file.Number();
        }
      }
    }
  }
  Fields fuel(t.directory.Read(names[4]));
  fuel.Next();
  fuel.Next();
  t.program.settings.fcrName = fuel.Next();
  fuel.Next();
  t.program.settings.fcrRate = fuel.Number();
  Fields adjustment(t.directory.Read(names[5]));
  adjustment.Next();
  adjustment.Next();
  rates.rateAdjName = adjustment.Next();
  adjustment.Next();
  rates.rateAdjPercent = adjustment.Number();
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
  Fields none(t->directory.Read("RA-0.DAT"));
  none.Next();
  none.Next();
  EXPECT_EQ(none.Next(), "None");
  none.Next();
  EXPECT_EQ(none.Number(), 0);
}

// Standard and shortcut bills of the same inputs.
struct BillPair {
  double standardSubtotal;
  double shortcutSubtotal;
  double standardTotal;
  double shortcutTotal;
};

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
        EXPECT_NEAR(bills.shortcutTotal, bills.standardTotal, 0.06);
      }
    }
  }
}

}  // namespace
}  // namespace torve
