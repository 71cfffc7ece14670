#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// Which bill panel the worksheet shows for a bill.
enum class BillPanel { kStandard, kShortcut, kMinimumBill, kHoursInMonth };
BillPanel PanelOf(const BillInputs& inputs, const ProgramSettings& settings,
                  const BillResult& bill);

// One item of the bill panel, with its figures as the panel holds them (the
// panel rounds them as it shows them: quantities to whole units, prices to
// priceDecimals, amounts to the cent). Outside the worksheet and its printed
// report a quantity is written as typed, with quantityDecimals (12.5 RKVA).
struct BillLine {
  std::string label;       // the panel's item name without its number
  std::int16_t block = 0;  // standard method's energy lines: the hours-use block
  std::int16_t step = 0;   // and, in block 1, the kWh step; 0 elsewhere
  bool hasQuantity = false;
  double quantity = 0;
  int quantityDecimals = 0;       // of the quantity as typed: RKVA may have some
  std::string_view quantityUnit;  // "kWh", "kW" or "RKVA"
  bool hasPrice = false;
  double price = 0;
  int priceDecimals = 0;
  std::string_view priceUnit;  // "$/kWh", "$/kW" or "$/RKVA"
  double amount = 0;           // the rate adjustment: the amount taken off the bill
};

// The panel's items in their order, the energy lines of the standard method
// one per step and block, the rate adjustment and the sales tax last.
std::vector<BillLine> BillLinesOf(const RateData& rates, const BillInputs& inputs,
                                  const ProgramSettings& settings, const BillResult& bill);

// The decimals a typed quantity needs to be written as typed: those of its
// shortest exact text (12.5 -> 1), at most 6.
int TypedDecimals(float value);

// The panel's sub total: the minimum bill's where it is shown, else the method's.
double PanelSubtotal(BillPanel panel, const BillResult& bill);

// The item name of a panel label: "4. Excess Reactive      " -> "Excess Reactive".
std::string ItemName(std::string_view panelLabel);

}  // namespace torve
