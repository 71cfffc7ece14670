/*
 * Drives ShowPrintMenu with scripted keys on a TestProgram and checks what ends up on the screen,
 * in the settings and at the printer or on the disk. NewProgram builds the state and RunMenu plays
 * the keys. Its result separates two kinds of test: false means the menu was still open when the
 * keys ran out, so its screen can be read, and true means it closed, with or without printing.
 * Tests that compare the captured bill call BillArea before RunMenu, because the menu is drawn
 * over the same rows.
 */
#include "print/print_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "billing/recalculate.h"
#include "platform/runtime_error.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::Padded;
using testing::TestProgram;

// The same character opens the mark around the chosen port in row 16, so PointerRow looks for it
// in column 14 alone.
constexpr char kPointer = 16;

// A program with a small made-up rate family and a Small bill on the worksheet.
std::unique_ptr<TestProgram> NewProgram(std::int16_t destination) {
  auto t = std::make_unique<TestProgram>();
  Program& p = t->program;
  RateData& rates = p.rates;
  // Rates 1 to 3 take their prices from cells, while HLF, the fourth, has three prices of its own
  // further down. The minimum-bill loop covers all four.
  for (int rate = 1; rate <= 3; ++rate) {
    for (int block = 1; block <= 4; ++block) {
      for (int step = 1; step <= 4; ++step) {
        // The step does not enter the prices, so the four steps of a block are alike. Rate 1,
        // block 2 gives 10, 5 and 0.046.
        rates.Cell(rate, block, step, 1) = 10.0 * rate;
        rates.Cell(rate, block, step, 2) = 4.0 + rate;
        rates.Cell(rate, block, step, 3) = 0.05 - 0.002 * block;
      }
    }
  }
  for (int rate = 1; rate <= 4; ++rate) {
    rates.excessReactivePrice[static_cast<std::size_t>(rate)] = 0.3;
    rates.minBillDemandPrice[static_cast<std::size_t>(rate)] = 2.0;
    rates.minBillDemandAllowanceKw[static_cast<std::size_t>(rate)] = 5;
  }
  // The rate number is the index, so entry 0 is an empty filler: rate 1 is "ZR-1 SMALL".
  rates.rateScheduleNames = {"", "ZR-1 SMALL", "ZR-2 MEDIUM", "ZR-3 LARGE", "ZR-4 HLF", ""};
  rates.hlfBaseCharge = 500;
  rates.hlfDemandPrice = 9;
  rates.hlfEnergyPrice = 0.03;
  p.settings.fcrName = "FCR-A";
  p.settings.fcrRate = 0.01;
  p.inputs.customerName = "ACME TOOL WORKS";
  // An input is held both as typed text and as a number. The pairs are set by hand here and have
  // to agree, so change both together.
  p.inputs.billingDemandText = "25";
  p.inputs.billingDemandKw = 25;
  p.inputs.energyText = "5000";
  p.inputs.energyKwh = 5000;
  p.inputs.taxPercentText = "6";
  p.inputs.taxPercent = 6;
  p.state.currentField = 1;
  p.settings.printDestination = destination;
  return t;
}

// Runs the menu on the keys; true when it returned before the keys ran out.
bool RunMenu(TestProgram& t, std::string_view keys) {
  // The keys are queued before the menu starts. When it asks for one more than there are, the
  // screen stays as it was at that moment.
  t.Keys(keys);
  return t.Run([&t] { ShowPrintMenu(t.program); });
}

// The row of the field pointer, 0 when there is none or more than one.
int PointerRow(const TestProgram& t) {
  int found = 0;
  for (int row = 15; row <= 18; ++row) {
    if (t.Text(row, 14, 1) == std::string(1, kPointer)) {
      // A second pointer gives 0, so a pointer left behind at the old field fails a test just as a
      // missing one does.
      if (found != 0) return 0;
      found = row;
    }
  }
  return found;
}

// Screen rows 10 to 25, columns 3 to 79, as the bill shows them now.
std::vector<std::string> BillArea(TestProgram& t) {
  // Recalculating is what puts the bill on the screen. Entry 0 of the result is screen row 10,
  // hence the "row - 10" in the tests.
  RecalculateBill(t.program);
  std::vector<std::string> rows;
  for (int row = 10; row <= 25; ++row) rows.push_back(t.Text(row, 3, 77));
  return rows;
}

// Splits at CR LF and drops whatever follows the last one. "a\r\n\r\nb" gives "a" and an empty
// line, but no "b".
std::vector<std::string> ReportLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(PrintMenu, CapturesTheBillThenDrawsTheMenu) {
  auto t = NewProgram(1);
  const std::vector<std::string> bill = BillArea(*t);

  EXPECT_FALSE(RunMenu(*t, ""));

  for (int row = 10; row <= 25; ++row) {
    // capturedRows is indexed by the screen row itself, bill by the distance from row 10.
    EXPECT_EQ(t->program.state.capturedRows[static_cast<std::size_t>(row)], bill[row - 10])
        << "row " << row;
  }
  EXPECT_EQ(t->Text(11, 13, 56), std::string(56, static_cast<char>(223)));
  EXPECT_EQ(t->Text(12, 36, 10), "PRINT MENU");
  EXPECT_EQ(t->Text(15, 16, 15), "Service Period:");
  EXPECT_EQ(t->Text(16, 16, 9), "Print to:");
  // The marks stand in the blanks beside the chosen name, so the other names keep their columns
  // whichever port is chosen.
  EXPECT_EQ(t->Text(16, 39, 29), "\x10LPT1\x11 LPT2  LPT3  FILE  PDF ");
  EXPECT_EQ(t->Text(17, 16, 10), "File Name:");
  EXPECT_EQ(t->Text(17, 39, 8), "TEMP.PRN");
  EXPECT_EQ(t->Text(18, 16, 21), "Printing Left Margin:");
  EXPECT_EQ(t->Text(18, 39, 3), "0  ");
  EXPECT_EQ(t->Text(20, 20, 42), "PRESS F2 TO PRINT                ESC: QUIT");
  EXPECT_EQ(PointerRow(*t), 15);
}

// Fields 1 to 4 stand in rows 15 to 18. Row 17, the file name, takes part in the cycle while the
// destination is 4 and is passed over in both directions otherwise.
TEST(PrintMenu, FieldCycleVisitsTheFileNameOnlyForAFile) {
  struct CycleCase {
    std::int16_t destination;
    const char* keys;
    int pointerRow;
  };
  // In the last case Enter leads to row 16, Left changes FILE to LPT3, and Down then goes past row
  // 17 to 18. The letters F and L choose and move on in one stroke, without Enter or Down.
  const CycleCase cases[] = {
      {1, "{Enter}", 16},
      {1, "{Enter}{Down}", 18},  // LPT1: Down from field 2 passes over the file name
      {3, "{Enter}{Down}", 18},
      {4, "{Enter}{Down}", 17},  // FILE: Down from field 2 goes to the file name
      {1, "{Enter}{Down}{Up}", 16},
      {4, "{Enter}{Down}{Down}{Up}", 17},
      {4, "{Enter}{Down}{Up}", 16},
      {1, "{Enter}{Down}{Enter}", 15},  // Enter in field 4 wraps to field 1
      {1, "{Up}", 18},
      {1, "{Enter}{Up}", 15},
      {2, "{Enter}f", 17},             // F chooses FILE, which brings in the file name
      {4, "{Enter}l", 18},             // and L a port, which takes it out again
      {4, "{Enter}{Left}{Down}", 18},  // LPT3
  };
  for (const CycleCase& c : cases) {
    // A new program for each case, since some keys change the destination and would carry over
    // into the next case.
    auto t = NewProgram(c.destination);
    EXPECT_FALSE(RunMenu(*t, c.keys)) << c.keys;
    EXPECT_EQ(PointerRow(*t), c.pointerRow) << c.keys;
  }
}

TEST(PrintMenu, FileNameIsShownCleanedWhenLeft) {
  auto t = NewProgram(4);
  // Cleaning drops the blank, turns the letters to capitals and puts PRN in place of the typed
  // extension.
  EXPECT_FALSE(RunMenu(*t, "{Enter}{Down}my report.txt{Enter}"));
  EXPECT_EQ(t->program.settings.printFileName, "MYREPORT.PRN");
  EXPECT_EQ(t->Text(17, 39, 27), Padded("MYREPORT.PRN", 27));
  EXPECT_EQ(PointerRow(*t), 18);

  // A cleaned name longer than the field is shown in full.
  auto u = NewProgram(4);
  // The typed path is 27 characters, the width of the field. Ending in a backslash it names no
  // file, so TEMP.PRN is added and the result is 35 long.
  EXPECT_FALSE(RunMenu(*u, "{Enter}{Down}c:\\aaaaaa\\bbbbbbb\\cccccccc\\{Enter}"));
  EXPECT_EQ(u->program.settings.printFileName, "C:\\AAAAAA\\BBBBBBB\\CCCCCCCC\\TEMP.PRN");
  EXPECT_EQ(u->Text(17, 39, 35), "C:\\AAAAAA\\BBBBBBB\\CCCCCCCC\\TEMP.PRN");
}

TEST(PrintMenu, MarginBecomesTheNearestIntegerOfTheTypedText) {
  struct MarginCase {
    const char* typed;
    std::int16_t margin;
  };
  // Halves go to the even neighbour: 7.5 gives 8, but 6.5 gives 6. Text after a leading number is
  // ignored, and text without one counts as 0.
  const MarginCase cases[] = {{"12", 12}, {"abc", 0}, {"-3", -3},
                              {"7.5", 8}, {"6.5", 6}, {"5x", 5}};
  for (const MarginCase& c : cases) {
    auto t = NewProgram(1);
    // Starting from 9, a value none of the cases expects, shows that the margin really came from
    // the typed text.
    t->program.settings.leftMargin = 9;
    // Up from field 1 wraps to the margin in field 4, and Enter there wraps back to row 15.
    EXPECT_FALSE(RunMenu(*t, std::string("{Up}") + c.typed + "{Enter}"));
    EXPECT_EQ(t->program.settings.leftMargin, c.margin) << c.typed;
    EXPECT_EQ(t->program.state.leftMarginText, c.typed);
    EXPECT_EQ(PointerRow(*t), 15) << c.typed;
  }

  // The field starts from the margin in force, without a sign blank.
  auto t = NewProgram(1);
  t->program.settings.leftMargin = -2;
  EXPECT_FALSE(RunMenu(*t, "{Up}"));
  EXPECT_EQ(t->Text(18, 39, 3), "-2 ");
  EXPECT_EQ(t->program.state.leftMarginText, "-2");
}

TEST(PrintMenu, EscapeF10AndCancelCloseWithoutPrinting) {
  struct CloseCase {
    const char* keys;
    KeyCode lastKey;
  };
  // lastKey depends on the field: Esc in the service period leaves KEY_FIELD_CANCEL, while Esc in
  // the port choice leaves KEY_ESCAPE.
  const CloseCase cases[] = {
      {"{Esc}", KEY_FIELD_CANCEL},           {"{F10}", KEY_F10},
      {"{Enter}{Esc}", KEY_ESCAPE},          {"{Up}{F10}", KEY_F10},
      {"{Up}7{Esc}{Esc}", KEY_FIELD_CANCEL},
  };
  for (const CloseCase& c : cases) {
    // With FILE as destination, an unwanted print would leave TEMP.PRN in the test's directory,
    // which the last check looks for.
    auto t = NewProgram(4);
    EXPECT_TRUE(RunMenu(*t, c.keys)) << c.keys;
    EXPECT_EQ(t->program.state.lastKey, c.lastKey) << c.keys;
    EXPECT_TRUE(t->printers.jobs.empty()) << c.keys;
    EXPECT_FALSE(std::filesystem::exists(t->directory.path() / "TEMP.PRN")) << c.keys;
  }
}

TEST(PrintMenu, HelpClosesTheMenuWithoutPrinting) {
  auto t = NewProgram(1);
  std::string helpTitleRow;
  t->keyboard.OnWait([&](int delivered) {
    // At this wait F1 has been taken and Esc has not, so the help is still on the screen. The row
    // is kept now because it is gone once the menu has returned.
    if (delivered == 1) helpTitleRow = t->Row(11);
  });
  EXPECT_TRUE(RunMenu(*t, "{F1}{Esc}"));
  EXPECT_NE(helpTitleRow.find("HELP and PROGRAM INFORMATION"), std::string::npos) << helpTitleRow;
  EXPECT_EQ(t->program.state.lastKey, KEY_ESCAPE);
  EXPECT_TRUE(t->printers.jobs.empty());
}

TEST(PrintMenu, F2PrintsFromEveryField) {
  struct PrintCase {
    std::int16_t destination;
    const char* keys;
    int port;  // 0: the file
  };
  const PrintCase cases[] = {
      {3, "{F2}", 3},
      {3, "{Enter}{F2}", 3},
      {1, "{Enter}{Right}{F2}", 2},
      {4, "{Enter}{Down}{F2}", 0},
      {3, "{Up}{F2}", 3},
      {4, "{Up}{F2}", 0},
  };
  for (const PrintCase& c : cases) {
    auto t = NewProgram(c.destination);
    EXPECT_TRUE(RunMenu(*t, c.keys)) << c.keys;
    // Printing leaves KEY_ESCAPE as the last key, although F2 was the key pressed.
    EXPECT_EQ(t->program.state.lastKey, KEY_ESCAPE) << c.keys;
    if (c.port == 0) {
      EXPECT_TRUE(t->printers.jobs.empty()) << c.keys;
      EXPECT_EQ(t->program.state.printDevice, "TEMP.PRN") << c.keys;
      EXPECT_FALSE(t->directory.Read("TEMP.PRN").empty()) << c.keys;
    } else {
      ASSERT_EQ(t->printers.jobs.size(), 1u) << c.keys;
      EXPECT_EQ(t->printers.jobs[0].port, c.port) << c.keys;
    }
  }
}

TEST(PrintMenu, ReportCarriesTheServicePeriodAndTheCapturedBill) {
  auto t = NewProgram(4);
  const std::vector<std::string> bill = BillArea(*t);

  // F2 in the middle of typing keeps what was typed.
  EXPECT_TRUE(RunMenu(*t, "JAN 2027{F2}"));

  EXPECT_EQ(t->program.state.servicePeriod, "JAN 2027");
  const std::vector<std::string> lines = ReportLines(t->directory.Read("TEMP.PRN"));
  // The loop below counts back 16 from the end, and the unsigned size would wrap around if there
  // were fewer lines.
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[8], "BILLING PERIOD:  JAN 2027");
  for (std::size_t i = 0; i < 16; ++i) {
    const std::string& screen = bill[i];
    // The report leaves out screen columns 45, 46 and 65: 42 + 18 + 14 characters remain of 77,
    // which makes 74.
    const std::string expected =
        screen.substr(0, 42) + screen.substr(44, 18) + screen.substr(63, 14);
    std::string withRule = expected;
    for (char& c : withRule) {
      if (c == static_cast<char>(196)) c = '-';
    }
    EXPECT_EQ(lines[lines.size() - 16 + i], withRule) << "bill row " << i + 10;
  }
}

TEST(PrintMenu, ASlashLeadsIntoADirectory) {
  // Both spellings must find the lower-case directory on the disk, and the nine letters of
  // "northgate" are cut to eight. REPORTSN.PRN is what would come out if the separator were merely
  // dropped.
  for (const std::string typed : {"reports/northgate", "REPORTS\\northgate"}) {
    auto t = NewProgram(4);
    std::filesystem::create_directory(t->directory.path() / "reports");
    EXPECT_TRUE(RunMenu(*t, "{Enter}{Down}" + typed + "{F2}")) << typed;
    EXPECT_TRUE(std::filesystem::is_regular_file(t->directory.path() / "reports" / "NORTHGAT.PRN"))
        << typed;
    EXPECT_FALSE(std::filesystem::exists(t->directory.path() / "REPORTSN.PRN")) << typed;
  }
}

TEST(PrintMenu, PrintingFailureLeavesTheMenuThroughTheError) {
  auto t = NewProgram(2);
  t->printers.failWith = kErrorDeviceFault;
  try {
    // The result is not looked at, because the error is expected to pass through ShowPrintMenu.
    // Reaching the next line is itself the failure.
    RunMenu(*t, "{F2}");
    ADD_FAILURE() << "printed";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorDeviceFault);
  }

  auto u = NewProgram(4);
  try {
    RunMenu(*u, "{Enter}{Down}nowhere\\bill{F2}");
    ADD_FAILURE() << "printed";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorPathNotFound);
  }
}

}  // namespace
}  // namespace torve
