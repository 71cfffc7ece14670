#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace torve {

// The worksheet fields, numbered in the order of the field cycle.
inline constexpr std::int16_t FIELD_CUSTOMER_NAME = 1;
inline constexpr std::int16_t FIELD_BILLING_DEMAND = 2;
inline constexpr std::int16_t FIELD_RATE = 3;
inline constexpr std::int16_t FIELD_ENERGY = 4;
inline constexpr std::int16_t FIELD_EXCESS_REACTIVE = 5;
inline constexpr std::int16_t FIELD_TAX_PERCENT = 6;
inline constexpr std::int16_t FIELD_HOURS_IN_MONTH = 7;  // in the cycle with RATE_HLF only

// Each label takes 23 columns from FIELD_LABEL_COLUMN, its ">" at column 54;
// every value starts at FIELD_VALUE_COLUMN.
inline constexpr int FIELD_LABEL_COLUMN = 33;
inline constexpr int FIELD_VALUE_COLUMN = 56;

struct WorksheetField {
  std::int16_t number;
  int row;
  std::int16_t width;      // the most characters the value takes
  std::string_view label;  // written at FIELD_LABEL_COLUMN of the row
};

// Field 7 shares row 8 with the hours use: the main screen draws the hours-use
// label there, and the recalculation swaps in field 7's label for RATE_HLF.
inline constexpr std::array<WorksheetField, 7> WORKSHEET_FIELDS = {{
    {FIELD_CUSTOMER_NAME, 2, 21, "Customer Name:       > "},
    {FIELD_BILLING_DEMAND, 3, 6, "Billing Demand: (kW) > "},
    {FIELD_RATE, 4, 7, "ZR Rate Selected:    > "},
    {FIELD_ENERGY, 5, 8, "Energy Used: (kWh)   > "},
    {FIELD_EXCESS_REACTIVE, 6, 6, "Excess Reactive:     > "},
    {FIELD_TAX_PERCENT, 7, 6, "Tax Percentage:      > "},
    {FIELD_HOURS_IN_MONTH, 8, 6, "Hours in Month:      >"},
}};

constexpr const WorksheetField& WorksheetFieldOf(std::int16_t number) {
  return WORKSHEET_FIELDS[static_cast<std::size_t>(number - 1)];
}

// The largest whole number a field's digits hold: 999999 kW of billing demand.
constexpr std::int32_t LargestWholeNumberOf(std::int16_t number) {
  std::int32_t largest = 0;
  for (std::int16_t digit = 0; digit < WorksheetFieldOf(number).width; ++digit) {
    largest = largest * 10 + 9;
  }
  return largest;
}

// The hours use, on field 7's row when the rate is not RATE_HLF.
inline constexpr int HOURS_USE_ROW = 8;
inline constexpr std::string_view HOURS_USE_LABEL = "Hours Use:           > ";

// The average cost's cell, under its label.
inline constexpr int AVERAGE_COST_ROW = 8;
inline constexpr int AVERAGE_COST_COLUMN = 65;

// The bill area below the fields: the bill panels, and the windows over them.
inline constexpr int PANEL_FIRST_ROW = 10;
inline constexpr int PANEL_LAST_ROW = 25;

// The fuel cost recovery name in the left panel.
inline constexpr int FUEL_NAME_ROW = 4;
inline constexpr int FUEL_NAME_COLUMN = 24;

}  // namespace torve
