/*
 * Compares what DrawMainScreen, HideKeyBar and DrawKeyBar leave on the screen with rows built by
 * hand or saved earlier. Each test starts from the same loaded worksheet, changes an input where
 * it needs to, draws, and reads rows or stretches of text back. Expected rows are layered: the
 * frame goes down first and the labels and values replace cells inside it, so the order of the Put
 * calls matters.
 */
#include "ui/main_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::TestProgram;

// An expected screen row: text and attributes laid over a blank row.
struct ExpectedRow {
  std::string text = std::string(80, ' ');
  std::string attributes = std::string(80, '\x07');
  // Lays cells over the row from a 1-based column. As many cells are replaced as are written, so
  // the row stays 80 wide while column - 1 + cells.size() is at most 80. Returning the row itself
  // lets calls be chained.
  ExpectedRow& Put(int column, const std::string& cells, std::uint8_t attribute) {
    const auto at = static_cast<std::size_t>(column - 1);
    text.replace(at, cells.size(), cells);
    attributes.replace(at, cells.size(), std::string(cells.size(), static_cast<char>(attribute)));
    return *this;
  }
};

std::string Repeat(char character, std::size_t count) {
  return std::string(count, character);
}

// High four bits are the background, low four the foreground: 0x1E is 14 on 1, the colour pair of
// ROLE_FIELD, and 0x07 is 7 on 0, its monochrome pair.
struct Palette {
  std::int16_t monitorType;
  std::uint8_t text;   // role 1
  std::uint8_t value;  // role 4
};

// A loaded family with every worksheet value set.
struct LoadedWorksheet : TestProgram {
  explicit LoadedWorksheet(std::int16_t monitorType) {
    program.settings.monitorType = monitorType;
    // The list on row 3 takes the names at indexes 1 to 4; the first and last of the six stay
    // empty and must not appear in it.
    program.rates.rateScheduleNames = {"", "Small", "Medium", "Large", "HLF", ""};
    program.settings.fcrName = "FCR-92";
    program.inputs.customerName = "Northwind Traders Inc";
    program.inputs.billingDemandText = "100";
    program.inputs.energyText = "50000";
    program.inputs.excessReactiveText = "2.5";
    program.inputs.taxPercentText = "6";
    program.state.hoursUse = 123.45f;
  }
};

TEST(MainScreen, RowsOneToNineOfALoadedFamily) {
  for (const Palette p : {Palette{1, 0x17, 0x1E}, Palette{2, 0x0F, 0x07}}) {
    LoadedWorksheet w(p.monitorType);
    DrawMainScreen(w.program);

    const std::string left = Repeat('\xCD', 28);
    const std::string right = Repeat('\xCD', 47);
    const std::string blankRight = Repeat(' ', 47);
    // Borders at columns 2, 31 and 79: 1 + 28 + 1 + 47 + 1 = 78 cells starting at column 2.
    const std::string side = "\xBA" + Repeat(' ', 28) + "\xBA" + blankRight + "\xBA";
    ExpectedRow rows[10];
    rows[1].Put(2, "\xC9" + left + "\xCB" + right + "\xBB", p.value);
    rows[2]
        .Put(2, side, p.value)
        .Put(4, "ZR Family Calculator V1.01", p.text)
        .Put(33, "Customer Name:       > ", p.text)
        .Put(56, "Northwind Traders Inc", p.value);
    rows[3]
        .Put(2, side, p.value)
        .Put(4, "Small, Medium, Large, HLF", p.value)
        .Put(33, "Billing Demand: (kW) > ", p.text)
        .Put(56, "100", p.value);
    rows[4]
        .Put(2, side, p.value)
        .Put(4, "Fuel Cost Recovery: ", p.text)
        .Put(24, "FCR-92", p.value)
        .Put(33, "ZR Rate Selected:    > ", p.text)
        .Put(56, "Small", p.value);
    rows[5]
        .Put(2, "\xCC" + left + "\xB9" + blankRight + "\xBA", p.value)
        .Put(33, "Energy Used: (kWh)   > ", p.text)
        .Put(56, "50000", p.value);
    rows[6]
        .Put(2, side, p.value)
        .Put(4, "F1", p.value)
        .Put(7, "- Help        - Options", p.text)
        .Put(18, "F8", p.value)
        .Put(33, "Excess Reactive:     > ", p.text)
        .Put(56, "2.5", p.value);
    rows[7]
        .Put(2, side, p.value)
        .Put(4, "F2", p.value)
        .Put(7, "- Print       - Quit", p.text)
        .Put(18, "F10", p.value)
        .Put(33, "Tax Percentage:      > ", p.text)
        .Put(56, "6", p.value)
        .Put(68, "Avg Cost:", p.text);
    rows[8]
        .Put(2, side, p.value)
        .Put(4, "F6", p.value)
        .Put(7, "- Toggle Calc Method", p.text)
        .Put(33, "Hours Use:           > ", p.text)
        .Put(56, " 123.5 ", p.value);
    rows[9].Put(2, "\xC8" + left + "\xCA" + right + "\xBC", p.value);

    for (int row = 1; row <= 9; ++row) {
      EXPECT_EQ(w.Row(row), rows[row].text) << "row " << row << " monitor " << p.monitorType;
      EXPECT_EQ(w.Attributes(row), rows[row].attributes)
          << "row " << row << " monitor " << p.monitorType;
    }
    EXPECT_EQ(w.Row(10), ExpectedRow{}.text);
  }
}

TEST(MainScreen, KeyBarIsHiddenAndRestoredWithoutTouchingTheDescriptions) {
  LoadedWorksheet w(1);
  DrawMainScreen(w.program);
  const std::string row6 = w.Row(6), row7 = w.Row(7), row8 = w.Row(8);
  const std::string attributes6 = w.Attributes(6);

  HideKeyBar(w.program);
  // Blanks count cells from a 1-based column on a copy of the row, so the saved rows stay as drawn
  // for the comparison after DrawKeyBar.
  const auto blanked = [](std::string row, int column, std::size_t count) {
    return row.replace(static_cast<std::size_t>(column - 1), count, std::string(count, ' '));
  };
  EXPECT_EQ(w.Row(6), blanked(blanked(row6, 4, 2), 18, 2));
  EXPECT_EQ(w.Row(7), blanked(blanked(row7, 4, 2), 18, 3));
  EXPECT_EQ(w.Row(8), blanked(row8, 4, 3));
  EXPECT_EQ(w.Text(6, 2, 28), "\xBA    - Help        - Options");
  EXPECT_EQ(w.Text(7, 2, 28), "\xBA    - Print       - Quit   ");
  EXPECT_EQ(w.Text(8, 2, 28), "\xBA    - Toggle Calc Method   ");
  EXPECT_EQ(w.Attributes(6), attributes6);

  DrawKeyBar(w.program);
  EXPECT_EQ(w.Row(6), row6);
  EXPECT_EQ(w.Row(7), row7);
  EXPECT_EQ(w.Row(8), row8);
  EXPECT_EQ(w.Attributes(6), attributes6);
}

TEST(MainScreen, RateListKeepsTheSeparatorsOfEmptyNames) {
  struct ListCase {
    std::array<std::string, 6> names;
    const char* list;
  };
  // Four names bring three separators even when they are empty, which gives six characters of
  // commas and blanks.
  const ListCase cases[] = {
      {{"", "", "", "", "", ""}, ", , , "},
      {{"", "ZR-1", "", "ZR-3", "ZR-H", ""}, "ZR-1, , ZR-3, ZR-H"},
  };
  for (const ListCase& c : cases) {
    LoadedWorksheet w(1);
    w.program.rates.rateScheduleNames = c.names;
    DrawMainScreen(w.program);
    const std::string list = c.list;
    // One cell more than the list is read, to show that a blank follows its last character.
    EXPECT_EQ(w.Text(3, 4, static_cast<int>(list.size()) + 1), list + " ") << c.list;
  }
}

TEST(MainScreen, HoursUseIsShownToOneDecimal) {
  struct HoursCase {
    float hoursUse;
    const char* shown;
  };
  // The value stands between two blanks, without a zero before the point and without decimals when
  // they round to 0. 0.25 is exact in a float and goes up to .3. 123.45f is stored slightly below
  // 123.45 and is still expected as 123.5, which rounding the stored value directly to one decimal
  // would not give.
  const HoursCase cases[] = {
      {0.0f, " 0 "}, {123.45f, " 123.5 "}, {0.25f, " .3 "}, {0.04f, " 0 "}, {720.0f, " 720 "},
  };
  for (const HoursCase& c : cases) {
    LoadedWorksheet w(1);
    w.program.state.hoursUse = c.hoursUse;
    DrawMainScreen(w.program);
    const std::string shown = c.shown;
    EXPECT_EQ(w.Text(8, 56, static_cast<int>(shown.size()) + 1), shown + " ") << c.hoursUse;
  }
}

}  // namespace
}  // namespace torve
