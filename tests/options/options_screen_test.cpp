/*
 * Drives the options screen with scripted keys and checks what it leaves on the console, in the
 * settings and in DEFAULT.DAT. A Worksheet builds a program with known defaults, rates and inputs
 * and draws its bill; Options then queues keys and runs the screen over it. Its result tells a
 * screen that closed from one still waiting when the keys ran out, so a test can look at either
 * state. Several tests then compare the console, text and colours, with a worksheet drawn afresh.
 */
#include "options/options_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "billing/recalculate.h"
#include "options/defaults_file.h"
#include "platform/runtime_error.h"
#include "rates/rate_family_loader.h"
#include "tests/options/defaults_text.h"
#include "tests/rates/rate_family_files.h"
#include "tests/support/test_program.h"
#include "ui/colour_roles.h"
#include "ui/main_screen.h"

namespace torve {
namespace {

using testing::DefaultsText;
using testing::TestProgram;
using testing::WriteFamily;

constexpr char kPointer = 16;
constexpr char kLeftMark = 17;

// Tests compare the whole file with this text, so any byte changed by a close that should not save
// shows up.
const std::string kStored = DefaultsText("1", "1", "1", "2", "\"Stored Name\"");

// The worksheet as the start leaves it: defaults read, a family loaded, the
// main screen drawn and the bill shown.
struct Worksheet : TestProgram {
  // The files must be written before they are read. The default rate, shown as .0251, fits the
  // seven columns of its field and so is not cut on entry. Each input is set both as text and as a
  // number, and the two must agree.
  explicit Worksheet(double fcrRate = 0.0251) {
    directory.Write("DEFAULT.DAT", kStored);
    WriteFamily(directory, "FILA.DAT", "A");
    ReadDefaults(program);
    LoadRateFamily(program, "FILA.DAT");
    program.settings.fcrRate = fcrRate;
    program.settings.printDestination = program.settings.printerPort;
    program.inputs.billingDemandText = "100";
    program.inputs.billingDemandKw = 100;
    program.inputs.energyText = "30000";
    program.inputs.energyKwh = 30000;
    ShowWorksheet();
  }

  void ShowWorksheet() {
    SetColourRole(program, ROLE_MAIN_TEXT);
    console.Clear();
    DrawMainScreen(program);
    RecalculateBill(program);
  }

  // True when the screen closed by itself; false when it was still waiting after the last key,
  // which leaves it on the console to be read.
  bool Options(std::string_view keys) {
    Keys(keys);
    return Run([&] { ShowOptionsScreen(program); });
  }

  // Index 0 stays empty so that an index is a screen row. Attributes are joined to the text, so
  // the right words in the wrong colours still differ.
  std::array<std::string, 26> Rows() const {
    std::array<std::string, 26> rows{};
    for (int row = 1; row <= 25; ++row) rows[row] = Row(row) + Attributes(row);
    return rows;
  }

  // The rows of the field pointer, 13 to 19, as column 14 shows them.
  std::string Pointers() const {
    std::string pointers;
    for (int row = 13; row <= 19; ++row) pointers += Text(row, 14, 1);
    return pointers;
  }
};

std::string PointerOn(int field) {
  std::string pointers(7, ' ');
  pointers[field - 1] = kPointer;
  return pointers;
}

// With no keys the screen is drawn and left waiting at field 1. A rate below one shows without its
// leading zero, and a negative margin keeps its sign.
TEST(OptionsScreen, OpensWithTheSettingsInTheirFields) {
  Worksheet w;
  w.program.settings.fcrName = "FCR-9";
  w.program.settings.leftMargin = -7;
  EXPECT_FALSE(w.Options(""));
  const std::string pointer(1, kPointer);
  const std::string left(1, kLeftMark);
  EXPECT_EQ(w.Text(10, 34, 14), "OPTIONS SCREEN");
  EXPECT_EQ(w.Text(13, 14, 52), pointer + " Calculation Method:" + std::string(8, ' ') + pointer +
                                    "STANDARD" + left + "    SHORTCUT ");
  EXPECT_EQ(w.Text(14, 16, 50),
            "Monitor Type:" + std::string(14, ' ') + pointer + "COLOR" + left + "     MONOCHROME ");
  EXPECT_EQ(w.Text(15, 16, 33), "Fuel Cost Recovery Name:   FCR-9 ");
  EXPECT_EQ(w.Text(16, 16, 40), "Fuel Cost Recovery Rate:   .0251   $/kWh");
  EXPECT_EQ(w.Text(17, 16, 51),
            "Printer Device Name:       " + pointer + "LPT1" + left + "    LPT2     LPT3 ");
  EXPECT_EQ(w.Text(18, 16, 30), "Printing Left Margin:      -7 ");
  EXPECT_EQ(w.Text(19, 16, 39), "Customer's Name:           Stored Name ");
  EXPECT_EQ(w.Text(21, 22, 37), "F5: SAVE THESE DEFAULTS     ESC: QUIT");
}

TEST(OptionsScreen, EscapeClosesWithoutSavingButKeepsTheChanges) {
  // Esc in a choice list ends with 27, Esc as a text field's first key with 100.
  Worksheet inList;
  EXPECT_TRUE(inList.Options("{Right}{Esc}"));
  EXPECT_EQ(inList.program.state.lastKey, KEY_ESCAPE);
  EXPECT_EQ(inList.program.settings.calcMethod, 2);
  EXPECT_EQ(inList.directory.Read("DEFAULT.DAT"), kStored);

  Worksheet inField;
  // Two Downs reach field 3; Enter takes X and moves on to field 4, where Esc is the first key.
  EXPECT_TRUE(inField.Options("{Down}{Down}X{Enter}{Esc}"));
  EXPECT_EQ(inField.program.state.lastKey, KEY_FIELD_CANCEL);
  EXPECT_EQ(inField.program.settings.fcrName, "X");
  EXPECT_EQ(inField.Text(4, 24, 6), "X     ");
  EXPECT_EQ(inField.directory.Read("DEFAULT.DAT"), kStored);

  Worksheet f10;
  // Up wraps from field 1 to field 7. F10 takes the name typed there without an Enter.
  EXPECT_TRUE(f10.Options("{Up}New{F10}"));
  EXPECT_EQ(f10.program.state.lastKey, KEY_F10);
  EXPECT_EQ(f10.program.inputs.customerName, "New");
  EXPECT_EQ(f10.Text(2, 56, 21), testing::Padded("New", 21));
  EXPECT_EQ(f10.directory.Read("DEFAULT.DAT"), kStored);
}

TEST(OptionsScreen, ClosingLeavesTheWorksheetAsItWas) {
  Worksheet w;
  const auto before = w.Rows();
  EXPECT_TRUE(w.Options("{Esc}"));
  const auto after = w.Rows();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(after[row], before[row]) << row;
}

// The field each wait for a key found the pointer on, one digit per wait.
std::string FieldsVisited(Worksheet& w, std::string_view keys) {
  std::string visited;
  // Pointers() has one character a field, so position 6 is field 7. With no pointer on the screen,
  // find gives npos and adding 1 wraps to 0, which no expected string holds.
  w.keyboard.OnWait([&](int) { visited += std::to_string(w.Pointers().find(kPointer) + 1); });
  w.Options(keys);
  // The callback holds a reference to the local string, so it must be gone before this function
  // returns.
  w.keyboard.OnWait(nullptr);
  return visited;
}

TEST(OptionsScreen, TheFieldsFormACycle) {
  Worksheet up;
  // Seven keys make eight waits: field 1, field 7 after Up and through Zed, field 1 again after
  // Enter, still 1 after Right, and 2 after Tab.
  EXPECT_EQ(FieldsVisited(up, "{Up}Zed{Enter}{Right}{Tab}"), "17777112");
  EXPECT_EQ(up.program.inputs.customerName, "Zed");
  EXPECT_EQ(up.program.settings.calcMethod, 2);
  EXPECT_EQ(up.Pointers(), PointerOn(2));

  Worksheet down;
  EXPECT_EQ(FieldsVisited(down, "{Down}{Down}{Tab}{Enter}{Down}{Enter}{Down}{Up}{Up}"),
            "1234567176");
}

TEST(OptionsScreen, ANewMonitorTypeTakesEffectOnlyAtClosing) {
  Worksheet w;
  const std::string colourFrame = w.Attributes(1);
  std::string frameWhileOpen;
  w.keyboard.OnWait([&](int delivered) {
    // After three keys the new type is chosen and the pointer has moved on, but the screen is
    // still open. If that wait never came, frameWhileOpen would stay empty and the comparison
    // would fail.
    if (delivered == 3) frameWhileOpen = w.Attributes(1);
  });
  EXPECT_TRUE(w.Options("{Down}{Right}{Down}{Esc}"));
  EXPECT_EQ(frameWhileOpen, colourFrame);
  EXPECT_EQ(w.program.settings.monitorType, 2);
  EXPECT_EQ(w.directory.Read("DEFAULT.DAT"), kStored);

  // The whole main screen is drawn again, in the monochrome palette.
  Worksheet monochrome;
  monochrome.program.settings.monitorType = 2;
  monochrome.ShowWorksheet();
  const auto expected = monochrome.Rows();
  const auto after = w.Rows();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(after[row], expected[row]) << row;
  EXPECT_NE(w.Attributes(1), colourFrame);
}

// A stored monitor type outside 1 and 2 is shown as one of them and takes
// effect at closing; the whole worksheet then follows the palette.
TEST(OptionsScreen, AStoredMonitorTypeOutOfRangeRedrawsTheWholeWorksheet) {
  struct Case {
    std::int16_t stored;
    std::int16_t after;
  };
  // 0 lies below the range and becomes 1, 7 lies above it and becomes 2; Esc alone is enough to
  // settle it.
  for (const Case c : {Case{0, 1}, Case{7, 2}}) {
    Worksheet w;
    w.program.settings.monitorType = c.stored;
    w.ShowWorksheet();
    EXPECT_TRUE(w.Options("{Esc}"));
    EXPECT_EQ(w.program.settings.monitorType, c.after);

    Worksheet expected;
    expected.program.settings.monitorType = c.after;
    expected.ShowWorksheet();
    const auto rows = expected.Rows();
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(w.Rows()[row], rows[row]) << c.stored << " " << row;
  }
}

// A stored port outside LPT1 to LPT3 shows as the nearest port, and that port
// is the one the options screen leaves for printing.
TEST(OptionsScreen, AStoredPrinterPortOutOfRangeBecomesTheNearestPort) {
  const std::string pointer(1, kPointer);
  const std::string left(1, kLeftMark);
  const std::string first = pointer + "LPT1" + left + "    LPT2     LPT3 ";
  const std::string last = " LPT1     LPT2    " + pointer + "LPT3" + left;
  struct Case {
    std::int16_t stored;
    std::int16_t kept;
    std::string shown;
  };
  // The value is clamped at both ends: 0 and -2 become port 1, 4 and 7 become port 3.
  const Case cases[] = {{0, 1, first}, {-2, 1, first}, {4, 3, last}, {7, 3, last}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Worksheet w;
    w.program.settings.printerPort = c.stored;
    EXPECT_FALSE(w.Options(""));
    EXPECT_EQ(w.Text(17, 43, 24), c.shown);

    // Closed at once, or from the port's own field.
    for (const char* keys : {"{Esc}", "{Down}{Down}{Down}{Down}{Esc}"}) {
      Worksheet closed;
      closed.program.settings.printerPort = c.stored;
      EXPECT_TRUE(closed.Options(keys));
      EXPECT_EQ(closed.program.settings.printerPort, c.kept) << keys;
      EXPECT_EQ(closed.program.settings.printDestination, c.kept) << keys;
    }
  }
}

TEST(OptionsScreen, AFailedSaveLeavesTheScreenOpenForTheErrorTrap) {
  Worksheet w;
  // A directory under the file's name makes the save fail even for a user whom permissions would
  // not stop. The file has to go first, as it holds the name.
  std::filesystem::remove(w.directory.path() / "DEFAULT.DAT");
  std::filesystem::create_directory(w.directory.path() / "DEFAULT.DAT");
  EXPECT_NE(testing::ErrorNumberOf([&] { w.Options("{Up}Lost{F5}"); }), 0);
  EXPECT_EQ(w.Text(10, 34, 14), "OPTIONS SCREEN");
  // F5 takes the typed name before it tries to save, so the change outlives the error.
  EXPECT_EQ(w.program.inputs.customerName, "Lost");
}

TEST(OptionsScreen, ALongFuelRateIsCutWhenItsFieldIsEntered) {
  struct Case {
    double rate;
    const char* shown;  // the field's text once entered
    double kept;
  };
  // The field is seven columns wide. 0.025123456 becomes .025123; a minus sign costs one digit,
  // giving -.02512; an exponent is kept whole and the digits before it are cut, giving 1.2D-20.
  // The cut text also becomes the rate, so digits are lost without any typing.
  const Case cases[] = {
      {0.0251, ".0251", 0.0251},
      {0.025123456, ".025123", 0.025123},
      {-0.0251234, "-.02512", -0.02512},
      {1.2345678901234567e-20, "1.2D-20", 1.2e-20},
  };
  for (const Case& c : cases) {
    Worksheet w(c.rate);
    EXPECT_FALSE(w.Options("{Down}{Down}{Down}{Enter}"));
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(w.program.settings.fcrRate, c.kept);
    EXPECT_EQ(w.Text(16, 43, 7), testing::Padded(c.shown, 7));
  }

  // Typing replaces the text that stood in the field. Text with no number in it counts as 0, and a
  // comma between digits is passed over, so 1,250.5 is 1250.5.
  Worksheet typed;
  typed.Options("{Down}{Down}{Down}.03{Enter}{Esc}");
  EXPECT_EQ(typed.program.settings.fcrRate, 0.03);
  Worksheet noNumber;
  noNumber.Options("{Down}{Down}{Down}abc{Enter}{Esc}");
  EXPECT_EQ(noNumber.program.settings.fcrRate, 0);
  Worksheet grouped;
  // One kWh, so that the bill of a fuel rate this high still fits its fields.
  grouped.program.inputs.energyText = "1";
  grouped.program.inputs.energyKwh = 1;
  grouped.Options("{Down}{Down}{Down}1,250.5{Enter}{Esc}");
  EXPECT_EQ(grouped.program.settings.fcrRate, 1250.5);
}

// A negative fuel rate would bill a negative total: the field does not take
// it (the bell rings, the text stays in edit) and Escape brings the old one back.
TEST(OptionsScreen, ANegativeFuelRateIsNotTaken) {
  Worksheet w;
  const double before = w.program.settings.fcrRate;
  EXPECT_FALSE(w.Options("{Down}{Down}{Down}-.03{Enter}"));
  EXPECT_EQ(w.Text(16, 43, 7), testing::Padded("-.03", 7));
  EXPECT_EQ(w.program.settings.fcrRate, before);
  Worksheet escaped;
  // The first Esc gives up the refused text, the second closes the screen.
  escaped.Options("{Down}{Down}{Down}-1{Enter}{Esc}{Esc}");
  EXPECT_EQ(escaped.program.settings.fcrRate, before);
  Worksheet zero;
  zero.Options("{Down}{Down}{Down}0{Enter}{Esc}");
  EXPECT_EQ(zero.program.settings.fcrRate, 0);
}

TEST(OptionsScreen, F5SavesTheFiveSettingsAndCloses) {
  Worksheet w;
  // The keys pass through all seven fields: method 2, monitor 2, fuel name, rate, End for the last
  // port, margin, then the customer's name, which F5 takes without an Enter.
  EXPECT_TRUE(
      w.Options("{Right}{Down}{Right}{Down}FCRZ{Enter}.05{Enter}{End}{Down}-3{Enter}"
                "Saved Name{F5}"));
  EXPECT_EQ(w.program.state.lastKey, KEY_F5);
  // The fuel name and rate have no place in the file; they change only in the settings.
  EXPECT_EQ(w.directory.Read("DEFAULT.DAT"), DefaultsText("2", "2", "3", "-3", "\"Saved Name\""));
  EXPECT_EQ(w.program.settings.monitorType, 2);
  EXPECT_EQ(w.program.settings.fcrName, "FCRZ");
  EXPECT_EQ(w.program.settings.fcrRate, 0.05);
  EXPECT_EQ(w.program.settings.printDestination, 3);
  EXPECT_EQ(w.Text(2, 56, 21), testing::Padded("Saved Name", 21));
  for (int row = 10; row <= 25; ++row) {
    EXPECT_EQ(w.Row(row).find("OPTIONS"), std::string::npos) << row;
  }
}

// 4 is none of the three ports. Closing sets the print destination to the port shown, whether or
// not the port was changed, so an earlier destination does not last.
TEST(OptionsScreen, ThePrintMenuStartsOnThePortChosen) {
  Worksheet w;
  w.program.settings.printDestination = 4;
  EXPECT_TRUE(w.Options("{Up}{Up}{Up}{Right}{Esc}"));
  EXPECT_EQ(w.program.settings.printerPort, 2);
  EXPECT_EQ(w.program.settings.printDestination, 2);

  Worksheet unchanged;
  unchanged.program.settings.printDestination = 4;
  EXPECT_TRUE(unchanged.Options("{Esc}"));
  EXPECT_EQ(unchanged.program.settings.printDestination, 1);
}

TEST(OptionsScreen, ALeftMarginIsTakenAsAWholeNumber) {
  struct Case {
    const char* typed;
    std::int16_t margin;
  };
  // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4. Reading stops where the number
  // ends, so 7kg gives 7 and x gives 0.
  const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {"-12", -12}, {"7kg", 7}, {"x", 0}};
  for (const Case& c : cases) {
    Worksheet w;
    EXPECT_TRUE(w.Options("{Up}{Up}" + std::string(c.typed) + "{Enter}{Esc}"));
    EXPECT_EQ(w.program.settings.leftMargin, c.margin) << c.typed;
  }

  // A margin too large for its number is an overflow; the margin stays.
  Worksheet w;
  EXPECT_EQ(testing::ErrorNumberOf([&] { w.Options("{Up}{Up}9e9{Enter}"); }), kErrorOverflow);
  // This is the 2 read from DEFAULT.DAT at the start: the error comes before the setting is
  // touched.
  EXPECT_EQ(w.program.settings.leftMargin, 2);
}

TEST(OptionsScreen, HelpClosesTheOptionsScreenToo) {
  Worksheet reference;
  Worksheet w;
  EXPECT_TRUE(w.Options("{F1}{Esc}"));
  EXPECT_EQ(w.program.state.lastKey, KEY_ESCAPE);
  // One Esc leaves the help and the options screen together, and an empty queue shows that it was
  // really read.
  EXPECT_EQ(w.keyboard.keysLeft(), 0u);
  const auto expected = reference.Rows();
  const auto after = w.Rows();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(after[row], expected[row]) << row;
}

}  // namespace
}  // namespace torve
