#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <string>

#include "app/start_program.h"
#include "platform/runtime_error.h"
#include "tests/app/sample_worksheet.h"
#include "tests/support/test_program.h"
#include "ui/worksheet_layout.h"

namespace torve {
namespace {

using testing::Padded;
using testing::TestProgram;

using Worksheet = app_testing::SampleWorksheet;

TEST(MainLoop, CursorStartsOnTheCustomerName) {
  Worksheet w("");
  EXPECT_EQ(w.field(), 1);
  EXPECT_EQ(w.console.cursorRow(), 2);
  // The cursor stands just behind the name, which begins in column 56: a name of 15 letters puts
  // it in column 71.
  EXPECT_EQ(w.console.cursorColumn(), 56 + static_cast<int>(w.program.inputs.customerName.size()));
  EXPECT_EQ(w.Text(3, 56, 6), "5     ");
  EXPECT_EQ(w.Text(5, 56, 8), "0       ");
}

struct CycleCase {
  const char* keys;
  int field;
};

// Without HLF there are six fields, and both directions wrap: Enter on 6 leads to 1, Up on 1 leads
// to 6. Commands differ in whether they move on. Three Enters reach field 4 and help then leaves
// the cursor on 5, while F6 on field 6 stays there.
TEST(MainLoop, FieldCycleFollowsTheEndingKey) {
  const CycleCase cases[] = {
      {"{Enter}", 2},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}", 6},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", 1},
      {"{Up}", 6},
      {"{Enter}{Up}", 1},
      {"{Tab}{Down}", 3},
      {"{F3}", 1},
      {"{F4}{F7}{F9}", 1},
      {"{Esc}", 1},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}{F6}", 6},
      {"{Enter}{Enter}{Enter}{F1}{Esc}", 5},
      {"{Del}", 2},
      // The print menu steps back, so Esc from it returns to the same field;
      // the options screen does not, so Esc from it goes on to the next one.
      {"{Enter}{F2}{Esc}", 2},
      {"{F2}{Esc}", 1},
      {"{Up}{F2}{Esc}", 6},
      {"{Enter}{F8}{Esc}", 3},
      {"{Up}{F8}{Esc}", 1},
  };
  for (const CycleCase& c : cases) {
    Worksheet w(c.keys);
    EXPECT_EQ(w.field(), c.field) << c.keys;
  }
}

// The letter h ends the rate field by itself, so three more Enters lead from field 4 to 7. The
// seventh field also joins the wrap upwards: from 4, four Ups pass 3, 2 and 1 and land on 7.
TEST(MainLoop, HlfAddsTheHoursInMonthField) {
  Worksheet w("{Enter}10000{Enter}h{Enter}{Enter}{Enter}");
  EXPECT_EQ(w.program.inputs.selectedRate, 4);
  EXPECT_EQ(w.field(), 7);
  Worksheet back("{Enter}10000{Enter}h{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(back.field(), 1);
  Worksheet up("{Enter}10000{Enter}h{Up}{Up}{Up}{Up}");
  EXPECT_EQ(up.field(), 7);
}

// The fields are typed in the order demand, rate, energy, RKVA, tax. A demand of 2.5 comes out as
// 5 in both number and text. Energy drops the trailing letters and does not round a half up:
// 12.5kW gives 12, and 2.5 below gives 2. RKVA keeps its fraction.
TEST(MainLoop, TypedTextsBecomeTheirNumbers) {
  Worksheet w("{Enter}2.5{Enter}{Enter}12.5kW{Enter}3.5{Enter}6{Enter}");
  EXPECT_EQ(w.program.inputs.billingDemandKw, 5);
  EXPECT_EQ(w.program.inputs.billingDemandText, "5");
  EXPECT_EQ(w.Text(3, 56, 6), "5     ");
  EXPECT_EQ(w.program.inputs.energyKwh, 12);
  EXPECT_FLOAT_EQ(w.program.inputs.excessReactiveRkva, 3.5f);
  EXPECT_DOUBLE_EQ(w.program.inputs.taxPercent, 6);

  Worksheet halves("{Enter}40{Enter}{Enter}2.5{Enter}");
  EXPECT_EQ(halves.program.inputs.energyKwh, 2);
  // Hours are held between 1 and 1500, and the text is rewritten to match: 1600 becomes 1500, 0
  // becomes 1.
  Worksheet hours("{Enter}10000{Enter}h{Enter}{Enter}{Enter}1600{Enter}");
  EXPECT_EQ(hours.program.inputs.hoursInMonth, 1500);
  EXPECT_EQ(hours.program.inputs.hoursInMonthText, "1500");
  Worksheet zero("{Enter}10000{Enter}h{Enter}{Enter}{Enter}0{Enter}");
  EXPECT_EQ(zero.program.inputs.hoursInMonth, 1);
  EXPECT_EQ(zero.program.inputs.hoursInMonthText, "1");
}

TEST(MainLoop, DigitGroupingCommasGiveTheSameBillAsPlainDigits) {
  // A factory: 500 kW, 190,000 kWh, 40 RKVA, 6.5 % tax; an HLF customer.
  struct Case {
    const char* grouped;
    const char* plain;
  };
  const Case cases[] = {
      {"{Enter}500{Enter}{Enter}190,000{Enter}40{Enter}6.5{Enter}",
       "{Enter}500{Enter}{Enter}190000{Enter}40{Enter}6.5{Enter}"},
      {"{Enter}12,000{Enter}h6480000{Enter}1,200{Enter}6.5{Enter}1,000{Enter}",
       "{Enter}12000{Enter}h6480000{Enter}1200{Enter}6.5{Enter}1000{Enter}"},
  };
  for (const Case& c : cases) {
    Worksheet grouped(c.grouped);
    Worksheet plain(c.plain);
    SCOPED_TRACE(c.grouped);
    EXPECT_EQ(grouped.program.inputs.billingDemandKw, plain.program.inputs.billingDemandKw);
    EXPECT_EQ(grouped.program.inputs.energyKwh, plain.program.inputs.energyKwh);
    EXPECT_EQ(grouped.program.inputs.excessReactiveRkva, plain.program.inputs.excessReactiveRkva);
    EXPECT_EQ(grouped.program.inputs.hoursInMonth, plain.program.inputs.hoursInMonth);
    for (int row = 10; row <= 25; ++row) EXPECT_EQ(grouped.Row(row), plain.Row(row)) << row;
  }
  // Two equal runs could share the same wrong number, so the value itself is checked once. The
  // text keeps the comma as typed.
  Worksheet factory(cases[0].grouped);
  EXPECT_EQ(factory.program.inputs.energyKwh, 190000);
  EXPECT_EQ(factory.program.inputs.energyText, "190,000");
}

// A text whose commas do not group its digits is not billed: the bell rings,
// the field stays in edit with the text as typed, the bill stays that of the
// number before; Escape brings that number's text back.
TEST(MainLoop, ANumberWithIllFormedCommasIsNotTaken) {
  const struct {
    const char* keys;
    int field;
    const char* shown;  // the field's cells
    int beeps;
  } cases[] = {
      // Eight places: the ninth key takes the last cell, "5,000,00".
      {"{Enter}250{Enter}{Enter}5,000,000{Enter}", 4, "5,000,00", 2},
      // Six places: "9,9999".
      {"{Enter}9,999,999{Enter}", 2, "9,9999", 4},
      {"{Enter}250{Enter}{Enter}12,5{Down}", 4, "12,5    ", 1},
      {"{Enter}250{Enter}{Enter}50000{Enter}0,5{Enter}", 5, "0,5   ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Worksheet w(c.keys);
    EXPECT_EQ(w.field(), c.field);
    const int row = WorksheetFieldOf(c.field).row;
    EXPECT_EQ(w.Text(row, 56, static_cast<int>(std::string_view(c.shown).size())), c.shown);
    int beeps = 0;
    for (const auto& sound : w.speaker.sounds) beeps += sound.beep ? 1 : 0;
    EXPECT_EQ(beeps, c.beeps);
    // Nothing of the typed text was taken.
    Worksheet before(std::string(c.keys).substr(0, std::string(c.keys).rfind('{')));
    for (int r = 10; r <= 25; ++r) EXPECT_EQ(w.Row(r), before.Row(r)) << r;
  }
  Worksheet escaped("{Enter}250{Enter}{Enter}5,000,000{Enter}{Esc}{Enter}");
  EXPECT_EQ(escaped.program.inputs.energyText, "0");
  EXPECT_EQ(escaped.program.inputs.energyKwh, 0);
  EXPECT_EQ(escaped.field(), 5);
}

TEST(MainLoop, ANumberTooLargeShowsTheErrorAndKeepsThePreviousValue) {
  std::string headline;
  Worksheet w("{Enter}40{Enter}{Enter}1e10{Enter}x", [&](Worksheet& s, int delivered) {
    // Ten keys are delivered once the Enter after 1e10 is read: 1 + 2 + 1 + 1 + 4 + 1. The window
    // is then up and waits for the x.
    if (delivered == 10) headline = s.Row(14);
  });
  EXPECT_NE(headline.find("MISCELLANEOUS ERROR"), std::string::npos);
  // The cursor moves on in spite of the error. The number stays at its old 0, while the text keeps
  // what was typed, so the two differ here.
  EXPECT_EQ(w.field(), 5);
  EXPECT_EQ(w.program.inputs.energyKwh, 0);
  EXPECT_EQ(w.program.inputs.energyText, "1e10");
  EXPECT_EQ(w.program.state.fatalErrorFlag, "NO");
  for (int row = 10; row <= 25; ++row) {
    EXPECT_EQ(w.Row(row).find("ERROR"), std::string::npos) << "the window stayed on row " << row;
  }
}

TEST(MainLoop, ALackOfMemoryShowsItsWindowAndEndsWithZeroTime) {
  TestProgram t("{Enter}40x");
  t.directory.CopySampleData();
  bool failed = false;
  std::string headline;
  t.keyboard.OnWait([&](int delivered) {
    // The exception comes in the middle of the edit, after Enter and 4. The error window waits
    // with the count still at 2, so without the flag the callback would throw again instead of
    // reading the headline.
    if (delivered == 2 && !failed) {
      failed = true;
      throw std::bad_alloc();
    }
    if (failed) headline = t.Row(14);
  });
  try {
    StartProgram(t.program);
    FAIL() << "the program did not end";
  } catch (const ProgramEnd&) {
  }
  EXPECT_EQ(headline.substr(31, 17), "NOT ENOUGH MEMORY");
  EXPECT_EQ(t.Row(2).substr(0, 47), "ZR Calculator Active for:  0 minutes, 0 seconds");
}

// Esc restores the text but stays in field 2, which is why the following Enter leads to 3.
TEST(MainLoop, EscapeDuringAnEditBringsBackTheOldText) {
  Worksheet w("{Enter}77{Esc}{Enter}");
  EXPECT_EQ(w.program.inputs.billingDemandText, "5");
  EXPECT_EQ(w.field(), 3);
}

TEST(MainLoop, F6SwitchesTheMethodsBackAndForth) {
  Worksheet once("{Enter}100{Enter}{Enter}30000{Enter}{F6}");
  EXPECT_EQ(once.program.settings.calcMethod, 2);
  // The two methods lay out the bill differently: the shortcut is recognised by its heading on row
  // 12, the standard method by its first item on row 11.
  EXPECT_EQ(once.Text(12, 3, 18), "   SHORTCUT METHOD");
  Worksheet twice("{Enter}100{Enter}{Enter}30000{Enter}{F6}{F6}");
  EXPECT_EQ(twice.program.settings.calcMethod, 1);
  EXPECT_EQ(twice.Text(11, 3, 14), "1. Base Charge");
}

// HLF has a single method, so F6 must leave both the setting and the cursor alone.
TEST(MainLoop, F6ChangesNothingForHlf) {
  Worksheet w("{Enter}10000{Enter}h{F6}");
  EXPECT_EQ(w.program.settings.calcMethod, 1);
  EXPECT_EQ(w.field(), 4);
}

TEST(MainLoop, F5WritesTheDefaultsWithoutTouchingTheBill) {
  // Sized 26 so that screen rows, which count from 1, serve as the index.
  std::string before[26];
  Worksheet w("New Name{Enter}{F5}", [&](Worksheet& s, int delivered) {
    // Eight letters and Enter make nine keys, so this is the screen just before F5 is read.
    if (delivered == 9) {
      for (int row = 10; row <= 25; ++row) before[row] = s.Row(row);
    }
  });
  EXPECT_NE(w.directory.Read("DEFAULT.DAT").find("\"New Name\""), std::string::npos);
  EXPECT_EQ(w.field(), 3);
  for (int row = 10; row <= 25; ++row) EXPECT_EQ(w.Row(row), before[row]) << row;
}

TEST(MainLoop, F10EndsThroughTheQuitScreen) {
  TestProgram t("{Enter}{F10}");
  t.directory.CopySampleData();
  try {
    StartProgram(t.program);
    FAIL() << "the program did not end";
  } catch (const ProgramEnd& end) {
    // The checks stand in the handler because the quit screen can only be inspected after
    // ProgramEnd has been thrown.
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(t.Row(1).substr(0, 53), "Look to Quillonbrooke for the Best Rates and Service!");
  }
}

// The screen holds no "NAN", no run of more digits than a field of the panel
// takes, and no window.
void ExpectNoWreckedRow(const TestProgram& t) {
  for (int row = 1; row <= 25; ++row) {
    const std::string text = t.Row(row);
    EXPECT_EQ(text.find("NAN"), std::string::npos) << row;
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << row;
    EXPECT_EQ(text.find("9999999999999"), std::string::npos) << row;
  }
}

// Counts the key waits with the overflow's window on the screen.
void CountOverflowWindows(TestProgram& t, int& count) {
  t.keyboard.OnWait([&t, &count](int) {
    if (t.Row(14).find("MISCELLANEOUS ERROR") != std::string::npos) ++count;
  });
}

// F6 shows the bill the worksheet's recalculation shows under the other
// method: the same rows 8 to 25 (average cost included) and the same payable
// total, for a method bill and for one the minimum bill replaces.
TEST(MainLoop, F6ShowsTheBillTheRecalculationShows) {
  for (const char* keys :
       {"{Enter}100{Enter}{Enter}30000{Enter}", "{Enter}100{Enter}{Enter}200{Enter}",
        "{Enter}600{Enter}{Enter}1000000{Enter}", "{Enter}20{Enter}{Enter}5000{Enter}"}) {
    SCOPED_TRACE(keys);
    for (const char* toggles : {"{F6}", "{F6}{F6}"}) {
      SCOPED_TRACE(toggles);
      Worksheet toggled(std::string(keys) + toggles);
      // Enter in the field F6 came back to recalculates under the method F6 chose.
      Worksheet recalculated(std::string(keys) + toggles + "{Enter}");
      EXPECT_EQ(toggled.program.settings.calcMethod, recalculated.program.settings.calcMethod);
      for (int row = 8; row <= 25; ++row) {
        EXPECT_EQ(toggled.Row(row), recalculated.Row(row)) << row;
        EXPECT_EQ(toggled.Attributes(row), recalculated.Attributes(row)) << row;
      }
      EXPECT_EQ(toggled.program.bill.payableTotal, recalculated.program.bill.payableTotal);
      EXPECT_EQ(toggled.program.bill.averageCostShown, recalculated.program.bill.averageCostShown);
      EXPECT_EQ(toggled.program.state.minimumBillFlag, recalculated.program.state.minimumBillFlag);
    }
  }
}

// A bill the engine refuses under the other method (a shortcut demand price
// whose charge is infinite, too large for cents) is the overflow, shown once:
// F6 leaves the method and the bill as they were.
TEST(MainLoop, F6ToABillTheEngineRefusesIsOneOverflowAndTheMethodStays) {
  for (const char* price : {"1e308", "1e200"}) {
    SCOPED_TRACE(price);
    const auto start = [price](TestProgram& t) {
      t.directory.CopySampleData();
      std::string medium = t.directory.Read("ZRMEDIUM.DAT");
      // Block 2, step 3 (51 to 1000 kW): the cell of 100 kW at 300 hours use.
      const std::string cell =
          "\"Block 2: next 200 kWh per kW\"\r\n45,5.2,0.072\r\n72,3.4,0.072\r\n122,";
      const std::size_t at = medium.find(cell);
      ASSERT_NE(at, std::string::npos);
      medium.replace(at + cell.size(), 3, price);
      t.directory.Write("ZRMEDIUM.DAT", medium);
    };
    const std::string bill = "{Enter}100{Enter}{Enter}30000{Enter}";
    TestProgram before(bill);
    start(before);
    before.Run([&] { StartProgram(before.program); });
    ASSERT_EQ(before.program.settings.calcMethod, 1);

    TestProgram t(bill + "{F6}x");
    start(t);
    int windows = 0;
    CountOverflowWindows(t, windows);
    t.Run([&] { StartProgram(t.program); });
    EXPECT_EQ(windows, 1);
    ExpectNoWreckedRow(t);
    EXPECT_EQ(t.program.settings.calcMethod, 1);
    EXPECT_EQ(t.program.bill.payableTotal, before.program.bill.payableTotal);
    for (int row = 8; row <= 25; ++row) EXPECT_EQ(t.Row(row), before.Row(row)) << row;
  }
}

// A change that makes an amount wider than its field is the overflow, shown
// once; the worksheet goes on with the bill of the value before the change:
// a typed energy, a fuel rate typed in F8.
TEST(MainLoop, AnAmountWiderThanItsFieldIsOneOverflowAndTheValueBeforeStays) {
  const struct {
    const char* fuelRate;  // of the family's fuel file
    const char* bill;      // keys giving the sound bill
    const char* change;    // keys that overflow, then a key for the window
  } cases[] = {
      // A fuel cost of $499,999,999.95 leaves no room for the dollar sign.
      {"9999.999999", "{Enter}250{Enter}{Enter}", "50000{Enter}x"},
      {"9999.999999", "{Enter}250{Enter}{Enter}40{Enter}", "{Up}50000{Enter}x"},
      // F8, the fuel rate field, 1e200, Enter and Esc to close.
      {"0.0185", "{Enter}250{Enter}{Enter}50000{Enter}",
       "{F8}{Down}{Down}{Down}1e200{Enter}{Esc}x"},
      {"0.0185", "{Enter}250{Enter}{Enter}", "{F8}{Down}{Down}{Down}1e200{Enter}{Esc}x"},
      {"0.0185", "{Enter}250{Enter}{Enter}50000{Enter}",
       "{F8}{Down}{Down}{Down}1e308{Enter}{Esc}x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fuelRate) + " " + c.bill + c.change);
    const auto start = [&c](TestProgram& t) {
      t.directory.CopySampleData();
      t.directory.Write("FCR2026.DAT",
                        std::string("\"Fuel cost recovery\",\"Effective January 2026\"\r\n"
                                    "\"FCR-26\",\"Dollars per kWh\",") +
                            c.fuelRate + "\r\n");
    };
    TestProgram before(c.bill);
    start(before);
    before.Run([&] { StartProgram(before.program); });

    TestProgram t(std::string(c.bill) + c.change + "123");
    start(t);
    int windows = 0;
    CountOverflowWindows(t, windows);
    t.Run([&] { StartProgram(t.program); });
    EXPECT_EQ(windows, 1) << "one window, and no error at the keys after it";
    ExpectNoWreckedRow(t);
    EXPECT_EQ(t.program.inputs.energyKwh, before.program.inputs.energyKwh);
    EXPECT_EQ(t.program.inputs.energyText, before.program.inputs.energyText);
    EXPECT_EQ(t.program.settings.fcrRate, before.program.settings.fcrRate);
    for (int row = 10; row <= 25; ++row) EXPECT_EQ(t.Row(row), before.Row(row)) << row;
    EXPECT_EQ(t.Text(5, 56, 8), Padded(before.program.inputs.energyText, 8));
  }
}

// A fuel file whose price does not fit its field has no sound value to go on
// with: the start reports the overflow and ends, with no run of digits drawn.
TEST(MainLoop, AFuelFilePriceWiderThanItsFieldEndsTheStart) {
  for (const char* rate : {"1e290", "1e308"}) {
    SCOPED_TRACE(rate);
    TestProgram t("x");
    t.directory.CopySampleData();
    t.directory.Write("FCR2026.DAT", std::string("\"Fuel cost recovery\",\"Effective 2026\"\r\n"
                                                 "\"FCR-26\",\"Dollars per kWh\",") +
                                         rate + "\r\n");
    std::string headline;
    bool wrecked = false;
    t.keyboard.OnWait([&](int) {
      headline = t.Row(14);
      for (int row = 1; row <= 25; ++row) {
        if (t.Row(row).find("0000000000") != std::string::npos) wrecked = true;
      }
    });
    try {
      StartProgram(t.program);
      FAIL() << "the program did not end";
    } catch (const ProgramEnd&) {
    }
    EXPECT_NE(headline.find("MISCELLANEOUS ERROR"), std::string::npos) << headline;
    EXPECT_FALSE(wrecked);
    EXPECT_NE(t.program.state.fatalErrorReport.find("error 6"), std::string::npos);
  }
}

TEST(MainLoop, CtrlF4ExportsAndKeepsTheWorksheet) {
  Worksheet before("{Enter}250{Enter}{Enter}50000{Enter}");
  Worksheet w("{Enter}250{Enter}{Enter}50000{Enter}{C-F4}");
  const std::string table = w.directory.Read("kw250");
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 73);
  EXPECT_EQ(w.program.inputs.energyKwh, 50000);
  for (int row = 10; row <= 25; ++row) EXPECT_EQ(w.Row(row), before.Row(row)) << row;
  // Field 5 was current after the energy; the export moves on by one.
  EXPECT_EQ(w.field(), 6);
}

// A row's characters, each with its attribute; a blank shows its background only.
std::string SeenCells(const TestProgram& t, int row) {
  const std::string text = t.Row(row);
  std::string attributes = t.Attributes(row);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') attributes[i] = static_cast<char>(attributes[i] & 0x70);
  }
  return text + "|" + attributes;
}

// The main screen Ctrl+F4 draws again holds the customer's own hours use; the
// recalculation after it must leave nothing of it in any cell.
TEST(MainLoop, AfterCtrlF4TheWorksheetShowsWhatARecalculationShows) {
  const char* const bills[] = {
      "{Enter}21{Enter}{Enter}12345679{Enter}",      // hours use 587,889.5: Too High
      "{Enter}5{Enter}{Enter}1234567{Enter}",        // 246,913.4: Too High
      "{Enter}250{Enter}{Enter}50000{Enter}",        // 200
      "{Enter}10000{Enter}h99999999{Enter}{Enter}",  // HLF, hours in month 730
      "{Enter}21{Enter}{Enter}12345679{Enter}{Up}{Up}{Up}10000{Enter}h{Enter}{Enter}{Enter}",
  };
  for (const char* bill : bills) {
    SCOPED_TRACE(bill);
    Worksheet plain(std::string(bill) + "{Enter}");
    Worksheet exported(std::string(bill) + "{C-F4}");
    for (int row = 1; row <= 25; ++row) {
      if (row == 9) continue;  // the note of the file written, until the next key
      EXPECT_EQ(SeenCells(exported, row), SeenCells(plain, row)) << row;
    }
  }
}

}  // namespace
}  // namespace torve

namespace torve {
namespace {

TEST(MainLoop, PrintingIntoAMissingDirectoryShowsTheErrorAndReturns) {
  std::string headline;
  // F2 on field 1, Down to the destination, F for FILE, a name in a directory
  // that does not exist, F2 to print, a key for the error window.
  Worksheet w("{F2}{Down}Fnosuch\\bill{Enter}{F2}x", [&](Worksheet& s, int) {
    // Row 14 is copied only while it shows the error, since later waits would overwrite it with
    // the worksheet.
    if (s.Row(14).find("BAD FILE NAME") != std::string::npos) headline = s.Row(14);
  });
  EXPECT_NE(headline.find("BAD FILE NAME OR DIRECTORY"), std::string::npos);
  // The name is put into capitals and gets the ending .PRN.
  EXPECT_EQ(w.program.settings.printFileName, "NOSUCH\\BILL.PRN");
  // A failed print moves on to the next field, whereas Esc from the print menu returns to the same
  // one.
  EXPECT_EQ(w.field(), 2);
  EXPECT_EQ(w.Text(11, 3, 14), "1. Base Charge");
  for (int row = 10; row <= 25; ++row) {
    EXPECT_EQ(w.Row(row).find("PRINT MENU"), std::string::npos) << row;
  }
}

TEST(MainLoop, TheHlfReportHasItsOwnHoursUseAndTheAverageCostShown) {
  // A Large bill first (hours use 100), then 12000 kW on HLF at a load factor
  // of 46 %, below the 75 % minimum, printed to a file.
  Worksheet w(
      "{Enter}600{Enter}{Enter}60000{Enter}{Up}{Up}{Up}12000{Enter}h4000000{Enter}"
      "{F2}{Down}Fhlf{Enter}{F2}");
  ASSERT_EQ(w.program.inputs.selectedRate, 4);
  ASSERT_TRUE(w.program.bill.minimumBill) << "the load-factor minimum applies";
  const std::string report = w.directory.Read("HLF.PRN");
  // 4,000,000 kWh over 12,000 kW is 333.3 hours. A report still showing 100 would have taken the
  // value of the earlier Large bill, 60,000 over 600.
  EXPECT_NE(report.find("\r\n  Hours Use of Demand:         333 Hours Use\r\n"), std::string::npos)
      << report;
  // The average cost as the worksheet shows it at row 8, column 65.
  const std::string shown = w.Text(8, 65, 6);
  // A blank cost on the worksheet would make the search below compare blanks with blanks.
  EXPECT_NE(shown.find_first_not_of(' '), std::string::npos);
  EXPECT_NE(report.find("\r\n  Average Energy Cost:      " + shown + " Cents/KWH\r\n"),
            std::string::npos)
      << "worksheet " << shown << "\n"
      << report;
}

TEST(MainLoop, F5AndCtrlF4NameTheFileWrittenUntilTheNextKey) {
  struct Case {
    const char* command;
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"{F5}", "DEFAULT.DAT", " Defaults saved in "},
      {"{C-F4}", "kw250", " Average-cost table written to "},
  };
  const std::string bill = "{Enter}250{Enter}{Enter}50000{Enter}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Enter, 250, Enter, Enter, 50000, Enter: 1 + 3 + 1 + 1 + 5 + 1. At this count the command has
    // not been read yet; one key later its note is on the screen.
    const int keysBefore = 12;  // the bill's keys
    std::vector<std::string> before;
    std::string noteRow;
    std::vector<std::string> during;
    Worksheet w(bill + c.command + "{Enter}", [&](Worksheet& s, int delivered) {
      if (delivered == keysBefore) {
        for (int row = 9; row <= 25; ++row) before.push_back(s.Row(row));
      }
      if (delivered == keysBefore + 1) {
        noteRow = s.Row(9);
        for (int row = 10; row <= 25; ++row) during.push_back(s.Row(row));
      }
    });
    // Rows 9 to 25 are 17 entries, with row 9, where the note appears, at index 0. The check must
    // stop the test here because that index is used below.
    ASSERT_EQ(before.size(), 17u);
    // The note gives the full path, so the test directory is made absolute and normalised before
    // comparing.
    const std::string path =
        (std::filesystem::absolute(w.directory.path()).lexically_normal() / c.file).string();
    const std::string note = c.text + path + " ";
    EXPECT_NE(noteRow.find(note), std::string::npos) << noteRow;
    EXPECT_EQ(noteRow.substr(0, 2), before[0].substr(0, 2)) << "the frame's corner stays";
    EXPECT_EQ(during, std::vector<std::string>(before.begin() + 1, before.end()))
        << "the bill is unchanged";
    // The next key takes the note away and acts: Enter moved on from the last
    // field to the first.
    EXPECT_EQ(w.Row(9), before[0]);
    // The same script without the last Enter ends on field 6, which proves that the key was acted
    // on and not just used up to clear the note.
    Worksheet noEnter(bill + c.command);
    EXPECT_EQ(noEnter.field(), 6);
    EXPECT_EQ(w.field(), 1);
  }
}

}  // namespace
}  // namespace torve
