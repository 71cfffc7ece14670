/*
 * Paints the worksheet area in layers: the frame, then the labels and fixed texts, then the
 * values, and the key names last. The frame rows fill both panels, so everything else has to be
 * written after them. DrawKeyBar and HideKeyBar work from one table of positions, so the key names
 * can be removed and put back without redrawing the rest.
 */
#include "ui/main_screen.h"

#include <array>
#include <cmath>
#include <string>

#include "screen/number_text.h"
#include "state/constants.h"
#include "ui/colour_roles.h"
#include "ui/worksheet_layout.h"

namespace torve {

namespace {

struct Placed {
  int row;
  int column;
  const char* text;
};

// Rows 1 to 9 of the double-lined frame, from column 2.
std::string FrameRow(int row) {
  // A row is 78 cells, edge + 28 + divider + 47 + edge, and so ends at column 79.
  const auto part = [](char fill, std::size_t count) { return std::string(count, fill); };
  constexpr std::size_t kLeft = 28;   // columns 3 to 30
  constexpr std::size_t kRight = 47;  // columns 32 to 78
  switch (row) {
    case 1:
      return "\xC9" + part('\xCD', kLeft) + "\xCB" + part('\xCD', kRight) + "\xBB";
    // Rules off the left panel only; the right one stays open because the energy field is written
    // on this row.
    case 5:
      return "\xCC" + part('\xCD', kLeft) + "\xB9" + part(' ', kRight) + "\xBA";
    case 9:
      return "\xC8" + part('\xCD', kLeft) + "\xCA" + part('\xCD', kRight) + "\xBC";
    default:
      return "\xBA" + part(' ', kLeft) + "\xBA" + part(' ', kRight) + "\xBA";
  }
}

constexpr const char* kProductTitle = "ZR Family Calculator V";
constexpr const char* kFirstRateName = "Small";

// The fixed texts besides the field labels, which come from the worksheet layout.
constexpr std::array kFixedTexts = {
    Placed{4, 4, "Fuel Cost Recovery: "},
    Placed{6, 7, "- Help        - Options"},
    Placed{7, 7, "- Print       - Quit"},
    Placed{8, 7, "- Toggle Calc Method"},
};
constexpr Placed kAverageCostLabel{7, 68, "Avg Cost:"};

// The names fit the gaps around the captions in kFixedTexts: F10 takes columns 18 to 20, and "-
// Quit" starts at column 21.
constexpr std::array kKeyNames = {
    Placed{6, 4, "F1"},   Placed{6, 18, "F8"}, Placed{7, 4, "F2"},
    Placed{7, 18, "F10"}, Placed{8, 4, "F6"},
};

std::string RateList(const Program& program) {
  std::string list;
  for (int rate = RATE_SMALL; rate <= RATE_HLF; ++rate)
    list += program.rates.rateScheduleNames[rate] + ", ";
  // Drops the ", " after the last name, which relies on the loop having added at least one.
  list.resize(list.size() - 2);
  return list;
}

// Hours use to one decimal, as the worksheet shows it.
std::string HoursUseText(float hoursUse) {
  // Adding 0.5 before the floor rounds halves up: 412.36 becomes 4123.6, then 4124, then 412.4.
  const float rounded = std::floor(hoursUse * 10.0f + 0.5f) / 10.0f;
  return NumberText(rounded) + " ";
}

}  // namespace

void DrawMainScreen(Program& program) {
  SetColourRole(program, ROLE_FIELD);
  for (int row = 1; row <= 9; ++row) program.console().WriteAt(row, 2, FrameRow(row));

  SetColourRole(program, ROLE_MAIN_TEXT);
  program.console().WriteAt(2, 4, kProductTitle + program.state.versionText);
  for (const Placed& text : kFixedTexts) {
    program.console().WriteAt(text.row, text.column, text.text);
  }
  // Stops before FIELD_HOURS_IN_MONTH, whose row gets the hours-use label below.
  for (std::int16_t field = FIELD_CUSTOMER_NAME; field <= FIELD_TAX_PERCENT; ++field) {
    const WorksheetField& layout = WorksheetFieldOf(field);
    program.console().WriteAt(layout.row, FIELD_LABEL_COLUMN, layout.label);
  }
  program.console().WriteAt(HOURS_USE_ROW, FIELD_LABEL_COLUMN, HOURS_USE_LABEL);
  program.console().WriteAt(kAverageCostLabel.row, kAverageCostLabel.column,
                            kAverageCostLabel.text);

  SetColourRole(program, ROLE_FIELD);
  const BillInputs& inputs = program.inputs;
  // Only the row depends on the field, so changing a row in WORKSHEET_FIELDS moves label and value
  // together.
  const auto writeValue = [&program](std::int16_t field, const std::string& text) {
    program.console().WriteAt(WorksheetFieldOf(field).row, FIELD_VALUE_COLUMN, text);
  };
  // Column 24 is the first cell after the 20-character caption that starts at column 4.
  program.console().WriteAt(FUEL_NAME_ROW, FUEL_NAME_COLUMN, program.settings.fcrName);
  program.console().WriteAt(3, 4, RateList(program));
  writeValue(FIELD_CUSTOMER_NAME, inputs.customerName);
  writeValue(FIELD_BILLING_DEMAND, inputs.billingDemandText);
  writeValue(FIELD_RATE, kFirstRateName);
  writeValue(FIELD_ENERGY, inputs.energyText);
  writeValue(FIELD_EXCESS_REACTIVE, inputs.excessReactiveText);
  writeValue(FIELD_TAX_PERCENT, inputs.taxPercentText);
  program.console().WriteAt(HOURS_USE_ROW, FIELD_VALUE_COLUMN,
                            HoursUseText(program.state.hoursUse));

  DrawKeyBar(program);
}

void DrawKeyBar(Program& program) {
  SetColourRole(program, ROLE_FIELD);
  for (const Placed& name : kKeyNames) program.console().WriteAt(name.row, name.column, name.text);
}

void HideKeyBar(Program& program) {
  SetColourRole(program, ROLE_FIELD);
  for (const Placed& name : kKeyNames) {
    // Blanks exactly as many cells as the name has, two for F1 and three for F10, so the captions
    // beside the names stay.
    program.console().WriteAt(name.row, name.column,
                              std::string(std::char_traits<char>::length(name.text), ' '));
  }
}

}  // namespace torve
