#include "billing/bill_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/bill_engine.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

using billing_testing::NewProgram;
using billing_testing::SetBill;

using Item = BillItem;

// Every panel's lines: the items in the panel's order, the energy steps of
// block 1 as many as the rate has, the amounts before the rate adjustment
// adding up to the panel's sub total (to its cent), and the adjustment and tax of the bill
// the panel shows (the minimum bill's where it is shown).
TEST(BillLines, DescribeEachPanelsItemsInItsOrder) {
  constexpr Item E = Item::kEnergyCharge;
  const struct {
    const char* name;
    std::int16_t rate;
    std::int16_t method;
    std::int32_t demandKw;
    std::int32_t energyKwh;
    BillPanel panel;
    std::vector<Item> items;
  } cases[] = {
      {"Large, standard: four steps",
       3,
       1,
       1200,
       1000000,
       BillPanel::kStandard,
       {Item::kBaseCharge, E, E, E, E, E, E, E, Item::kFuelCost, Item::kExcessReactive,
        Item::kRateAdjustment, Item::kSalesTax}},
      {"Medium, standard: three steps",
       2,
       1,
       100,
       30000,
       BillPanel::kStandard,
       {Item::kBaseCharge, E, E, E, E, E, E, Item::kFuelCost, Item::kExcessReactive,
        Item::kRateAdjustment, Item::kSalesTax}},
      {"Small, standard: three steps",
       1,
       1,
       20,
       5000,
       BillPanel::kStandard,
       {Item::kBaseCharge, E, E, E, E, E, E, Item::kFuelCost, Item::kExcessReactive,
        Item::kRateAdjustment, Item::kSalesTax}},
      {"Medium, shortcut",
       2,
       2,
       100,
       30000,
       BillPanel::kShortcut,
       {Item::kCorrectionFactor, Item::kDemandCharge, E, Item::kFuelCost, Item::kExcessReactive,
        Item::kRateAdjustment, Item::kSalesTax}},
      {"Medium, minimum bill",
       2,
       1,
       100,
       200,
       BillPanel::kMinimumBill,
       {Item::kBaseCharge, Item::kDemandCharge, Item::kFuelCost, Item::kExcessReactive,
        Item::kRateAdjustment, Item::kSalesTax}},
      {"HLF",
       4,
       1,
       10000,
       5400000,
       BillPanel::kHoursInMonth,
       {Item::kBaseCharge, Item::kDemandCharge, E, Item::kFuelCost, Item::kExcessReactive,
        Item::kRateAdjustment, Item::kSalesTax}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = NewProgram();
    Program& p = t->program;
    SetBill(p, c.rate, c.demandKw, c.energyKwh, 12.5f, "6.25");
    p.inputs.hoursInMonth = 720;
    p.settings.calcMethod = c.method;
    const BillResult bill = ComputeBill(p.rates, p.inputs, p.settings);
    ASSERT_EQ(PanelOf(p.inputs, p.settings, bill), c.panel);
    const BillLines lines = BillLinesOf(p.rates, p.inputs, p.settings, bill);

    std::vector<Item> items;
    for (const BillLine& line : lines) items.push_back(line.item);
    EXPECT_EQ(items, c.items);

    long double subtotal = 0;
    for (const BillLine& line : lines.BeforeSubtotal()) subtotal += line.amount;
    // Within the half cent that a method rounding its sub total takes.
    EXPECT_NEAR(static_cast<double>(subtotal), PanelSubtotal(c.panel, bill), 0.005 + 1e-9);
    const bool minimum = c.panel == BillPanel::kMinimumBill;
    EXPECT_EQ(lines.Of(Item::kRateAdjustment).amount,
              minimum ? bill.minBillRateAdjAmount : bill.rateAdjAmount);
    EXPECT_EQ(lines.Of(Item::kSalesTax).amount, minimum ? bill.minBillSalesTax : bill.salesTax);
    EXPECT_EQ(lines.Of(Item::kExcessReactive).quantityDecimals, 1);
    EXPECT_EQ(lines.Of(Item::kSalesTax).label, "Sales Tax");
  }
}

}  // namespace
}  // namespace torve
