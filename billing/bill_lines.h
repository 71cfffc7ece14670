#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// Which bill panel the worksheet shows for a bill.
enum class BillPanel { kStandard, kShortcut, kMinimumBill, kHoursInMonth };
BillPanel PanelOf(const BillInputs& inputs, const ProgramSettings& settings,
                  const BillResult& bill);

// A quantity or price as the bill holds it: its text, the standard decimal
// text of its own type, is made only when it is written.
class PanelNumber {
 public:
  PanelNumber(std::int32_t value) : kind_(Kind::kWhole), value_(value) {}
  PanelNumber(float value) : kind_(Kind::kSingle), value_(value) {}
  PanelNumber(double value) : kind_(Kind::kDouble), value_(value) {}
  std::string Text() const;
  int kind() const { return static_cast<int>(kind_); }
  double value() const { return value_; }

 private:
  enum class Kind { kWhole, kSingle, kDouble };
  Kind kind_;
  double value_;  // exact for each of the three types
};

// What a line of the bill charges for.
enum class BillItem {
  kBaseCharge,
  kCorrectionFactor,
  kDemandCharge,
  kEnergyCharge,
  kFuelCost,
  kExcessReactive,
  kRateAdjustment,  // its amount is taken off the bill
  kSalesTax,
};

// A unit of a priced line: its name, the price's, and the texts the panel
// writes after the quantity and after the price.
struct BillUnit {
  std::string_view name;       // "kWh", "kW" or "RKVA"
  std::string_view priceName;  // "$/kWh", "$/kW" or "$/RKVA"
  std::string_view panelTimes;
  std::string_view panelEquals;
};

// One item of the bill, the one description that the panels, the command
// line's formats and the PDF are written from. Its figures are as the bill
// holds them (the panel rounds them as it shows them: quantities to whole
// units, prices to the decimals of their picture, amounts to the cent).
// Outside the worksheet and its printed report a quantity is written as
// typed, with quantityDecimals (12.5 RKVA).
struct BillLine {
  BillItem item = BillItem::kBaseCharge;
  std::string_view panelLabel;  // as the panel writes it, numbered ("3. Fuel Cost ...")
  std::string_view label;       // the item name without its number ("Fuel Cost")
  std::int16_t block = 0;       // standard method's energy lines: the hours-use block
  std::int16_t step = 0;        // and, in block 1, the kWh step; 0 elsewhere
  bool hasQuantity = false;
  PanelNumber quantity = 0;
  int quantityDecimals = 0;  // of the quantity as typed: RKVA may have some
  std::string_view quantityUnit;
  bool hasPrice = false;
  double price = 0;
  std::string_view pricePicture;  // the panel's picture of the price
  int priceDecimals = 0;          // the decimals of that picture
  std::string_view priceUnit;
  std::string_view panelQuantityUnit;  // " KWH  x"
  std::string_view panelPriceUnit;     // " $/KWH  ="
  double amount = 0;
};

// The lines of one bill, in the panel's order; held in place, no allocation.
class BillLines {
 public:
  // The standard method's: base charge, four energy steps, three blocks, fuel,
  // excess reactive, adjustment and tax.
  static constexpr std::size_t kMostLines = 12;

  // The next line, to fill.
  BillLine& Add() { return lines_[size_++]; }
  const BillLine* begin() const { return lines_.data(); }
  const BillLine* end() const { return lines_.data() + size_; }
  std::size_t size() const { return size_; }
  const BillLine& operator[](std::size_t index) const { return lines_[index]; }
  // The first line of an item; the base charge's line where the bill has none.
  const BillLine& Of(BillItem item) const;
  // The lines before the rate adjustment: those the sub total adds up.
  std::span<const BillLine> BeforeSubtotal() const;

 private:
  std::array<BillLine, kMostLines> lines_{};
  std::size_t size_ = 0;
};

// The panel's items in their order, the energy lines of the standard method
// one per step and block, the rate adjustment and the sales tax last.
BillLines BillLinesOf(const RateData& rates, const BillInputs& inputs,
                      const ProgramSettings& settings, const BillResult& bill);
// The same of a given panel (a panel drawn whatever the settings say).
BillLines BillLinesOf(BillPanel panel, const RateData& rates, const BillInputs& inputs,
                      const ProgramSettings& settings, const BillResult& bill);

// The decimals a typed quantity needs to be written as typed: those of its
// shortest exact text (12.5 -> 1), at most 6.
int TypedDecimals(float value);

// The panel's sub total, rate adjustment and sales tax: the minimum bill's
// where it is shown, else the method's.
double PanelSubtotal(BillPanel panel, const BillResult& bill);
double PanelRateAdjustment(BillPanel panel, const BillResult& bill);
double PanelSalesTax(BillPanel panel, const BillResult& bill);

// The item name of a panel label: "4. Excess Reactive      " -> "Excess Reactive".
constexpr std::string_view ItemName(std::string_view panelLabel) {
  const std::size_t numberEnd = panelLabel.find(". ");
  if (numberEnd != std::string_view::npos && numberEnd <= 2)
    panelLabel.remove_prefix(numberEnd + 2);
  while (!panelLabel.empty() && panelLabel.back() == ' ') panelLabel.remove_suffix(1);
  while (!panelLabel.empty() && panelLabel.front() == ' ') panelLabel.remove_prefix(1);
  return panelLabel;
}

}  // namespace torve
