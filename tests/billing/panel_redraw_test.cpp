#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billing/recalculate.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

using billing_testing::NewProgram;
using billing_testing::SetBill;
using billing_testing::TestProgram;

// One bill of each panel, the longest names and texts included.
struct PanelBill {
  const char* name;
  // Goes into settings.calcMethod, which outlives a bill, so Show sets it again each time.
  std::int16_t method;
  std::int16_t rate;
  std::int32_t demandKw;
  std::int32_t energyKwh;
  const char* taxText;
};

// The last test uses the first two entries by index, so keep their order.
const PanelBill kBills[] = {
    {"Large, four step rows", 1, 3, 1200, 1000000, "6.125"},
    {"Small", 1, 1, 20, 10000, "6"},
    {"Medium", 1, 2, 100, 50000, "0"},
    {"minimum bill", 1, 2, 500, 100, "4.5"},
    {"shortcut", 2, 1, 20, 5000, "6"},
    {"hours in month", 1, 4, 10000, 5399999, "6"},
};

void Show(TestProgram& t, const PanelBill& bill) {
  t.program.settings.calcMethod = bill.method;
  SetBill(t.program, bill.rate, bill.demandKw, bill.energyKwh, 12.5f, bill.taxText);
  RecalculateBill(t.program);
}

// The bill area: characters of columns 3 to 79, attributes of columns 3 to 78.
std::vector<std::string> BillArea(const TestProgram& t) {
  std::vector<std::string> area;
  for (int row = 10; row <= 25; ++row) {
    area.push_back(t.Text(row, 3, 77));
    // Attributes counts from 0, so offset 2 is column 3, while Text takes the column itself.
    area.push_back(t.Attributes(row).substr(2, 76));
  }
  return area;
}

// All 36 ordered pairs are drawn, a bill followed by itself included.
TEST(PanelRedraw, NothingOfAnEarlierPanelStays) {
  for (const PanelBill& before : kBills) {
    for (const PanelBill& after : kBills) {
      SCOPED_TRACE(::testing::Message() << before.name << ", then " << after.name);
      auto fresh = NewProgram();
      Show(*fresh, after);
      auto t = NewProgram();
      Show(*t, before);
      Show(*t, after);
      EXPECT_EQ(BillArea(*t), BillArea(*fresh));
    }
  }
}

TEST(PanelRedraw, EveryPanelShowsTheWholeTaxPercentage) {
  struct TaxCase {
    const char* typed;
    const char* shown;
  };
  // The percentage billed, as its number: a typed "6.50" shows 6.5.
  const TaxCase taxes[] = {
      {"6.25", "(6.25%)"}, {"12.375", "(12.375%)"}, {"6", "(6%)"}, {"6.50", "(6.5%)"}};
  for (const PanelBill& bill : kBills) {
    for (const TaxCase& tax : taxes) {
      SCOPED_TRACE(::testing::Message() << bill.name << ", tax " << tax.typed);
      PanelBill taxed = bill;
      taxed.taxText = tax.typed;
      auto t = NewProgram();
      Show(*t, taxed);
      int row = 10;
      while (row <= 25 && t->Text(row, 3, 25).find("Sales Tax") == std::string::npos) ++row;
      // Without a tax row the search ends at 26, and the checks below would read the wrong row.
      ASSERT_LE(row, 25);
      const std::string shown = tax.shown;
      // The blanks up to column 64 are compared too, so the rest of a longer percentage would be
      // noticed.
      EXPECT_EQ(t->Text(row, 18, 47), shown + std::string(47 - shown.size(), ' '));
      // In the amounts' attribute, as the amount at the end of the row.
      const std::string attributes = t->Attributes(row);
      // Index 77 is the last column of the amount. The attribute has to follow the length of the
      // text: "(12.375%)" reaches column 26, "(6%)" ends at 21.
      EXPECT_EQ(attributes.substr(17, shown.size()), std::string(shown.size(), attributes[77]));
    }
  }
}

TEST(PanelRedraw, LongAdjustmentNameLeavesNothingBehind) {
  auto fresh = NewProgram();
  Show(*fresh, kBills[1]);
  auto t = NewProgram();
  t->program.rates.rateAdjName = std::string(60, 'X');
  Show(*t, kBills[0]);
  // The usual name has to be back before the second drawing, or the two screens would differ by
  // the name itself.
  t->program.rates.rateAdjName = fresh->program.rates.rateAdjName;
  Show(*t, kBills[1]);
  EXPECT_EQ(BillArea(*t), BillArea(*fresh));
}

// A recalculation draws again only the panel rows whose values changed: the
// same bill again writes next to nothing, a new tax only its own rows, and a
// row that something else wrote over is drawn again, whole.
TEST(PanelRedraw, OnlyTheRowsWhoseValuesChangedAreDrawnAgain) {
  for (const PanelBill& bill : kBills) {
    SCOPED_TRACE(bill.name);
    auto t = NewProgram();
    const VideoMemory& video = t->program.video();
    std::uint64_t before = video.generation();
    Show(*t, bill);
    const std::uint64_t whole = video.generation() - before;

    before = video.generation();
    RecalculateBill(t->program);
    const std::uint64_t same = video.generation() - before;
    EXPECT_LT(same * 3, whole) << "the same bill drew " << same << " of " << whole;

    PanelBill taxed = bill;
    taxed.taxText = "7.25";
    before = video.generation();
    Show(*t, taxed);
    EXPECT_LT(video.generation() - before, whole);
    auto fresh = NewProgram();
    Show(*fresh, taxed);
    EXPECT_EQ(BillArea(*t), BillArea(*fresh));

    // Something else writes over the bill: those rows are drawn again.
    for (int row = 10; row <= 25; ++row) {
      t->program.video().Put(VideoMemory::Offset(row, 40), '#', 0x4F);
    }
    RecalculateBill(t->program);
    EXPECT_EQ(BillArea(*t), BillArea(*fresh));
  }
}

}  // namespace
}  // namespace torve
