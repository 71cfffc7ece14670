#pragma once

#include <string_view>

namespace torve {

// The bill panels' pictures, unit texts and item labels: what the panels, and
// the bill lines they are drawn from, write.

// Pictures of the bill panels.
inline constexpr std::string_view DOLLAR_PICTURE = "$$########,.## ";
inline constexpr std::string_view AMOUNT_PICTURE = "##########,.## ";
inline constexpr std::string_view PRICE_PICTURE = "########.## ";
inline constexpr std::string_view ENERGY_PRICE_PICTURE = "####.###### ";
inline constexpr std::string_view QUANTITY_PICTURE = "##########, ";
inline constexpr std::string_view ADJUSTMENT_PICTURE = "#######,.##";

// A panel picture without the blanks after its number: the number's field
// alone, for texts that lay the bill out in their own columns.
constexpr std::string_view NumberField(std::string_view picture) {
  return picture.substr(0, picture.find_last_not_of(' ') + 1);
}

// Unit texts beside the quantities and prices.
inline constexpr std::string_view KWH_TIMES = " KWH  x";
inline constexpr std::string_view KW_TIMES = " KW   x";
inline constexpr std::string_view RKVA_TIMES = " RKVA x";
inline constexpr std::string_view PER_KWH_EQUALS = " $/KWH  =";
inline constexpr std::string_view PER_KW_EQUALS = " $/KW   =";
inline constexpr std::string_view PER_RKVA_EQUALS = " $/RKVA =";

inline constexpr std::string_view TOTAL_BILL_LABEL = "   Total Bill";
inline constexpr std::string_view SUB_TOTAL_LABEL = "   Sub Total";
inline constexpr std::string_view BASE_CHARGE_LABEL = "1. Base Charge";
inline constexpr std::string_view CORRECTION_FACTOR_LABEL = "1. Correction Factor";
inline constexpr std::string_view MINIMUM_BILL_HEADING = "   MINIMUM BILL";

// The numbered items after the energy: items 3 to 6 of the standard and
// minimum-bill panels, 4 to 7 of the shortcut and hours-in-month panels.
struct ItemLabels {
  std::string_view fuelCost;
  std::string_view excessReactive;
  std::string_view rateAdjustment;
  std::string_view salesTax;
};
inline constexpr ItemLabels STANDARD_ITEM_LABELS{"3. Fuel Cost            ",
                                                 "4. Excess Reactive      ", "5. Rate Adjustment  ",
                                                 "6. Sales Tax "};
inline constexpr ItemLabels SHORTCUT_ITEM_LABELS{"4. Fuel Cost            ",
                                                 "5. Excess Reactive      ", "6. Rate Adjustment  ",
                                                 "7. Sales Tax "};
// Items 2 and 3 of the shortcut and hours-in-month panels.
inline constexpr std::string_view DEMAND_CHARGE_LABEL = "2. Demand Charge        ";
inline constexpr std::string_view ENERGY_CHARGE_LABEL = "3. Energy Charge        ";
// Item 2 of the minimum-bill panel, before its demand text.
inline constexpr std::string_view MINIMUM_DEMAND_CHARGE_LABEL = "2. Demand Charge  ";

}  // namespace torve
