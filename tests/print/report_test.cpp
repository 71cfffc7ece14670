/*
 * Checks the printed report byte by byte, along with its way to a file or a port and the screen
 * shown meanwhile. The fixture fills in the program's inputs, results and captured rows directly,
 * so no calculation runs and the whole text is known in advance. The expected text is put together
 * the same way throughout: SmallHeadAndInputs gives the lines above the bill, WithBillRows adds
 * the sixteen rows and Lines ends them with CR LF. A test typically changes a field or two and
 * edits the matching expected line, by index where needed. CutSpan, which takes columns out of a
 * row, is tested by itself at the end.
 */
#include "print/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "tests/support/test_program.h"
#include "ui/colour_roles.h"

namespace torve {
namespace {

using testing::Padded;
using testing::TestProgram;

const std::string kRule(73, '_');
// A string of one character, so that Repeat can take it. The report prints this character as '-'.
const std::string kScreenRule(1, static_cast<char>(196));

// A captured row (screen columns 3 to 79) from its parts: the 42 characters
// before column 45, the two cut price places, the 18 characters up to column
// 64, the cut amount place and the last 14 characters.
std::string CapturedRow(std::string_view label, std::string_view priceLead, std::string_view price,
                        std::string_view amountLead, std::string_view amount) {
  // The widths add up to 77, the columns 3 to 79. Without the cut 2 and 1 a printed row has 74.
  return Padded(label, 42) + Padded(priceLead, 2) + Padded(price, 18) + Padded(amountLead, 1) +
         Padded(amount, 14);
}

std::string Repeat(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// The sixteen bill rows as captured, and as the report must print them.
struct BillRows {
  // The two lists run in step: entry i of both belongs to screen row 10 + i.
  std::vector<std::string> captured;
  std::vector<std::string> printed;
};

BillRows SampleBillRows() {
  BillRows rows;
  const auto add = [&rows](std::string captured, std::string printed) {
    rows.captured.push_back(std::move(captured));
    rows.printed.push_back(std::move(printed));
  };
  // X, Y and Z stand in the places to be cut, so any of them in the report shows that a wrong
  // column was removed.
  add(CapturedRow("1. Base Charge", "XY", "", "Z", "       125.00 "),
      Padded("1. Base Charge", 42) + Padded("", 18) + "       125.00 ");
  add(CapturedRow("2. Demand Charge      25 KW   x", "$$", "    7.25 $/KW   =", "$",
                  "       181.25 "),
      Padded("2. Demand Charge      25 KW   x", 42) + "    7.25 $/KW   = " + "       181.25 ");
  // Eleven blank rows bring the total to sixteen: 2 + 11 + 3. In the rule row that follows them,
  // the cut takes two of the 60 blanks and one of the 17 rule characters, which leaves 58 and 16.
  for (int i = 0; i < 11; ++i) add(Padded("", 77), Padded("", 74));
  // The rule above the total: 17 characters 196 from column 63 on screen.
  add(Padded("", 60) + Repeat(kScreenRule, 17), Padded("", 58) + std::string(16, '-'));
  add(CapturedRow("   TOTAL BILL", "", "", "$", "       326.25 "),
      Padded("   TOTAL BILL", 60) + "       326.25 ");
  add(Padded("", 77), Padded("", 74));
  return rows;
}

// The last line gets its CR LF too, so the result can be compared with a whole file.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> WithMargin(const std::vector<std::string>& lines, int margin) {
  std::vector<std::string> result;
  for (const std::string& line : lines) {
    // Empty lines stay empty, but a line of blanks gets the margin. The blank bill rows are 74
    // blanks, not empty lines.
    result.push_back(line.empty() ? line
                                  : std::string(static_cast<std::size_t>(margin), ' ') + line);
  }
  return result;
}

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Program& p = t.program;
    p.rates.rateScheduleNames = {"", "ZR-1 SMALL", "ZR-2 MEDIUM", "ZR-3 LARGE", "ZR-4 HLF", ""};
    p.settings.fcrName = "FCR-A";
    p.inputs.customerName = "ACME TOOL WORKS";
    p.inputs.selectedRate = 1;
    p.inputs.billingDemandKw = 25;
    p.inputs.energyKwh = 5000;
    // The Small report has no line for this value or for the hours in the month. They are set all
    // the same, so that a line printed by mistake would show up in the comparison.
    p.inputs.excessReactiveRkva = 120;
    p.inputs.taxPercent = 6;
    p.inputs.hoursInMonth = 720;
    // Results are set by hand to fit the inputs: 5,000 KWH over 25 KW is 200 hours use. The
    // average cost of 9.87654 has to come out rounded, as 9.9.
    p.state.hoursUse = 200;
    p.state.minimumBillFlag = "OFF";
    p.state.servicePeriod = "JANUARY 2027";
    p.bill.averageCostCents = 9.87654;
    p.settings.leftMargin = 0;
    p.settings.printDestination = 4;
    p.settings.printFileName = "REPORT.PRN";
    for (int row = 10; row <= 25; ++row) {
      p.state.capturedRows[static_cast<std::size_t>(row)] = rows.captured[row - 10];
    }
  }

  // The report of the fixture's Small bill, line by line, before the bill rows.
  std::vector<std::string> SmallHeadAndInputs() const {
    // Tests reach into this list by position: entry 8 is the billing period and entry 20 the
    // average cost. A line added above either of them means changing those indexes.
    return {"",
            "",
            "",
            "QUILLONBROOKE COMPANY                                          12-23-2026",
            "ZR-1 SMALL (with FCR-A) CALCULATIONS",
            "",
            "",
            "ANALYSIS FOR:    ACME TOOL WORKS",
            "BILLING PERIOD:  JANUARY 2027",
            "",
            kRule,
            "",
            "",
            "INPUTS:",
            "",
            "  Billing Demand:               25 KW ",
            "  Energy Used:               5,000 KWH",
            "  Tax Rate:                      6 %   ",
            "",
            "  Hours Use of Demand:         200 Hours Use",
            "  Average Energy Cost:         9.9 Cents/KWH",
            "",
            kRule,
            "",
            ""};
  }

  std::vector<std::string> WithBillRows(std::vector<std::string> lines) const {
    lines.insert(lines.end(), rows.printed.begin(), rows.printed.end());
    return lines;
  }

  // For destination 4 alone: it reads back the file named in the settings, which a port job does
  // not write.
  std::string PrintToFile() {
    PrintReport(t.program);
    return t.directory.Read(t.program.settings.printFileName);
  }

  BillRows rows = SampleBillRows();
  TestProgram t;
};

TEST_F(ReportTest, SmallBillToAFile) {
  EXPECT_EQ(PrintToFile(), Lines(WithBillRows(SmallHeadAndInputs())));
  EXPECT_EQ(t.program.state.printDevice, "REPORT.PRN");
  EXPECT_TRUE(t.printers.jobs.empty());
}

TEST_F(ReportTest, HlfBillHasTheExcessReactiveAndHoursInMonthLines) {
  Program& p = t.program;
  p.inputs.selectedRate = 4;
  p.inputs.billingDemandKw = 12000;
  p.inputs.energyKwh = 4500000;
  p.inputs.taxPercent = 5;
  p.state.hoursUse = 375;
  p.bill.averageCostCents = 4.0999;
  p.state.servicePeriod = "";
  // Against the Small report this one gains two lines, one before and one after the tax rate, and
  // loses the billing period because the service period is empty. The hours use again fits the
  // inputs: 4,500,000 / 12,000 is 375.
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      "QUILLONBROOKE COMPANY                                          12-23-2026",
      "ZR-4 HLF (with FCR-A) CALCULATIONS",
      "",
      "",
      "ANALYSIS FOR:    ACME TOOL WORKS",
      "",
      kRule,
      "",
      "",
      "INPUTS:",
      "",
      "  Billing Demand:           12,000 KW ",
      "  Energy Used:           4,500,000 KWH",
      "  Excess Reactive:             120 RKVA",
      "  Tax Rate:                      5 %   ",
      "  Hours In Month:              720 Hours",
      "",
      "  Hours Use of Demand:         375 Hours Use",
      "  Average Energy Cost:         4.1 Cents/KWH",
      "",
      kRule,
      "",
      ""};
  EXPECT_EQ(PrintToFile(), Lines(WithBillRows(expected)));
}

TEST_F(ReportTest, TaxRateShowsAllItsDecimalsWithTheUnitsWhereTheyWere) {
  struct Case {
    double percent;
    const char* line;
  };
  // Extra decimals grow to the left: the last digit stays in its column, and so does the percent
  // sign.
  const Case cases[] = {
      {6.25, "  Tax Rate:                   6.25 %   "},
      {12.375, "  Tax Rate:                 12.375 %   "},
      {6, "  Tax Rate:                      6 %   "},
      {100, "  Tax Rate:                    100 %   "},
  };
  for (const Case& c : cases) {
    t.program.inputs.taxPercent = c.percent;
    // With CR LF on both sides the search matches a whole line, its trailing blanks included.
    EXPECT_NE(ReportText(t.program).find(std::string("\r\n") + c.line + "\r\n"), std::string::npos)
        << c.line;
  }
}

TEST_F(ReportTest, ExcessReactiveLineForEveryRateButSmall) {
  // Rates 1 and 4 are covered by the full reports above. The hours in the month must stay away
  // here, as they belong to rate 4.
  for (const std::int16_t rate : {2, 3}) {
    t.program.inputs.selectedRate = rate;
    const std::string text = ReportText(t.program);
    EXPECT_NE(text.find("\r\n  Excess Reactive:             120 RKVA\r\n"), std::string::npos)
        << "rate " << rate;
    EXPECT_EQ(text.find("Hours In Month"), std::string::npos) << "rate " << rate;
  }
}

TEST_F(ReportTest, MinimumBillShowsNoAverageCost) {
  t.program.state.minimumBillFlag = "ON";
  std::vector<std::string> expected = SmallHeadAndInputs();
  // The dashes take the three places of "9.9", so the unit stays in its column.
  expected[20] = "  Average Energy Cost:         -.- Cents/KWH";
  EXPECT_EQ(PrintToFile(), Lines(WithBillRows(expected)));
}

TEST_F(ReportTest, HlfLoadFactorMinimumKeepsTheAverageCost) {
  // Rate 4 is the exception to the test before: with the flag "ON" the average cost is still
  // printed.
  t.program.inputs.selectedRate = 4;
  t.program.state.minimumBillFlag = "ON";
  EXPECT_NE(ReportText(t.program).find("\r\n  Average Energy Cost:         9.9 Cents/KWH\r\n"),
            std::string::npos);
}

TEST_F(ReportTest, MarginStartsEveryLineThatIsNotEmpty) {
  t.program.settings.leftMargin = 5;
  const std::vector<std::string> expected = WithMargin(WithBillRows(SmallHeadAndInputs()), 5);
  EXPECT_EQ(PrintToFile(), Lines(expected));
  for (std::size_t i = expected.size() - 16; i < expected.size(); ++i) {
    // A margin of 5 and the 74 characters of a row make 79. The blank rows reach that length too.
    EXPECT_EQ(expected[i].size(), 79u);
  }
}

TEST_F(ReportTest, NegativeMarginWritesNoBlanks) {
  // Below zero the margin acts like 0, so the fixture's report must come out unchanged.
  t.program.settings.leftMargin = -4;
  EXPECT_EQ(PrintToFile(), Lines(WithBillRows(SmallHeadAndInputs())));
}

TEST_F(ReportTest, BillingPeriodLineOnlyWhenTheServicePeriodHoldsMoreThanBlanks) {
  t.program.state.servicePeriod = "    ";
  std::vector<std::string> expected = SmallHeadAndInputs();
  // The line goes away altogether, with no empty line in its place.
  expected.erase(expected.begin() + 8);
  EXPECT_EQ(PrintToFile(), Lines(WithBillRows(expected)));

  // Leading blanks of the period are kept: two after the colon and two of its own make four.
  t.program.state.servicePeriod = "  Q1 2027";
  EXPECT_NE(ReportText(t.program).find("\r\nBILLING PERIOD:    Q1 2027\r\n"), std::string::npos);
}

// A bell in the name, a form feed in the period or a control byte in a rate
// name from a data file prints as a blank; only a port job's own last line
// holds a form feed.
TEST_F(ReportTest, NoControlCharacterReachesTheReport) {
  // Each control stands where the fixture has a blank.
  t.program.inputs.customerName = "ACME\aTOOL\x1aWORKS";
  t.program.state.servicePeriod = "JANUARY\f2027";
  // The hex escapes in these names end where they should because W and S are not hex digits. A
  // letter from A to F straight after one would become part of it.
  t.program.rates.rateScheduleNames[1] = "ZR-1\x10SMALL";
  EXPECT_EQ(PrintToFile(), Lines(WithBillRows(SmallHeadAndInputs())));

  t.program.settings.printDestination = 1;
  const std::string job = ReportText(t.program);
  const auto isControl = [](char c) {
    // Without the cast, characters above 127 would be negative where char is signed, and would be
    // counted as controls.
    return c != '\r' && c != '\n' && static_cast<unsigned char>(c) < 32;
  };
  EXPECT_TRUE(job.ends_with("\r\n\f\r\n"));
  EXPECT_EQ(std::count_if(job.begin(), job.end(), isControl), 1);
}

// A name with letters beyond ASCII is a UTF-8 name on the disk.
TEST_F(ReportTest, FileNameIsWrittenInUtf8) {
  // The name is held in the program's one-byte character set, where 0x90 is the capital E with
  // acute accent. On the disk the same letter is U+00C9.
  t.program.settings.printFileName = "CAF\x90.PRN";
  PrintReport(t.program);
  EXPECT_EQ(t.directory.Read("CAF\u00C9.PRN"), Lines(WithBillRows(SmallHeadAndInputs())));
}

TEST_F(ReportTest, PortJobEndsWithAFormFeedLine) {
  t.program.settings.printDestination = 2;
  PrintReport(t.program);
  EXPECT_EQ(t.program.state.printDevice, "LPT2:");
  // An assertion that stops the test, since jobs[0] is read next.
  ASSERT_EQ(t.printers.jobs.size(), 1u);
  EXPECT_EQ(t.printers.jobs[0].port, 2);
  EXPECT_EQ(t.printers.jobs[0].bytes, Lines(WithBillRows(SmallHeadAndInputs())) + "\f\r\n");
  EXPECT_FALSE(std::filesystem::exists(t.directory.path() / "REPORT.PRN"));
}

TEST_F(ReportTest, PrintingAgainReplacesTheFile) {
  // Much longer than the report, so an old tail left after the new text would make the comparison
  // fail.
  t.directory.Write("REPORT.PRN", std::string(20000, 'x'));
  EXPECT_EQ(PrintToFile(), Lines(WithBillRows(SmallHeadAndInputs())));
}

TEST_F(ReportTest, FileInATypedDirectory) {
  std::filesystem::create_directory(t.directory.path() / "bills");
  // The typed name is in capitals, yet it has to find the existing directory "bills".
  t.program.settings.printFileName = "BILLS\\JANUARY.PRN";
  PrintReport(t.program);
  EXPECT_EQ(t.directory.Read("bills/JANUARY.PRN"), Lines(WithBillRows(SmallHeadAndInputs())));
}

TEST_F(ReportTest, DeviceErrorsReachTheCaller) {
  struct ErrorCase {
    std::int16_t destination;
    const char* fileName;
    int printerFailure;
    int error;
  };
  const ErrorCase cases[] = {
      {4, "NOSUCHDIR\\REPORT.PRN", 0, kErrorPathNotFound},
      {4, "C:\\BILLS\\TEMP.PRN", 0, kErrorPathNotFound},
      {1, "TEMP.PRN", kErrorDeviceTimeout, kErrorDeviceTimeout},
      {3, "TEMP.PRN", kErrorOutOfPaper, kErrorOutOfPaper},
  };
  for (const ErrorCase& c : cases) {
    t.program.settings.printDestination = c.destination;
    t.program.settings.printFileName = c.fileName;
    // All cases share one program, so the printer failure is set each time, with 0 for the file
    // cases.
    t.printers.failWith = c.printerFailure;
    try {
      PrintReport(t.program);
      ADD_FAILURE() << c.fileName << " printed";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), c.error) << c.fileName;
    }
  }
  // Neither the failed path on C: nor a failed port job may leave the file in the working
  // directory instead.
  EXPECT_FALSE(std::filesystem::exists(t.directory.path() / "TEMP.PRN"));
}

TEST_F(ReportTest, PrintReportShowsThatPrintingIsUnderWay) {
  Program& p = t.program;
  // The attribute of a role is found by selecting it and asking the console, so the test does not
  // depend on the colours themselves. ROLE_BLINK stays selected, and the menu pieces below are
  // written in it.
  SetColourRole(p, ROLE_WINDOW_TEXT);
  const std::uint8_t textAttribute = p.console().CurrentAttribute();
  SetColourRole(p, ROLE_BLINK);
  const std::uint8_t highlightAttribute = p.console().CurrentAttribute();
  p.console().Locate(12, 36);
  p.console().Write("PRINT MENU");
  p.console().Locate(20, 26);
  p.console().Write("F2");
  p.console().ShowUnderlineCursorAt(15, 39);

  PrintReport(p);

  // The title glided from column 36 to 16, wiping its old letters behind it.
  EXPECT_EQ(t.Text(12, 16, 31), Padded("PRINT MENU", 31));
  EXPECT_EQ(t.Text(12, 55, 11), "PLEASE WAIT");
  // Attributes counts from 0 and screen columns from 1, so column 55 is entry 54.
  EXPECT_EQ(static_cast<std::uint8_t>(t.Attributes(12)[54]), highlightAttribute);
  EXPECT_EQ(t.Text(20, 26, 2), "F2");
  // "F2" was written highlighted and has to be back in the plain text colour, while its letters
  // stay.
  EXPECT_EQ(static_cast<std::uint8_t>(t.Attributes(20)[25]), textAttribute);
  EXPECT_FALSE(p.console().cursorVisible());
  EXPECT_EQ(p.state.lastKey, 27);
  EXPECT_GT(t.clock.slept(), 0.0);
  EXPECT_LT(t.clock.slept(), 0.5);
}

TEST_F(ReportTest, PleaseWaitIsShownBeforeThePrinterTakesTheJob) {
  t.program.settings.printDestination = 1;
  std::string shown;
  // No job count in this test can be 99, so the value shows when the callback never ran.
  std::size_t jobsWhenShown = 99;
  // A later showing overwrites an earlier one, so the values checked are those of the last
  // showing.
  t.keyboard.OnShowScreen([&] {
    shown = t.Text(12, 55, 11);
    jobsWhenShown = t.printers.jobs.size();
  });
  PrintReport(t.program);
  EXPECT_EQ(shown, "PLEASE WAIT");
  EXPECT_EQ(jobsWhenShown, 0u);
  EXPECT_EQ(t.printers.jobs.size(), 1u);
}

// keep is the number of characters kept at the front, resume the position, counted from 1, where
// the text goes on. With 2 and 5, "abcdefgh" keeps "ab", loses "cd" and goes on at "e". Neighbours
// such as 3 and 4 cut nothing, and positions past the end do no harm.
TEST(CutSpan, RemovesThePositionsBetweenKeepAndResume) {
  struct CutCase {
    const char* text;
    std::int16_t keep;
    std::int16_t resume;
    const char* result;
  };
  const CutCase cases[] = {
      {"abcdefgh", 2, 5, "abefgh"},   {"abcdefgh", 0, 3, "cdefgh"},  {"abcdefgh", 3, 4, "abcdefgh"},
      {"abcdefgh", 6, 20, "abcdef"},  {"abc", 5, 7, "abc"},          {"", 42, 45, ""},
      {"abcdefgh", 8, 9, "abcdefgh"}, {"abcdefgh", 7, 9, "abcdefg"},
  };
  for (const CutCase& c : cases) {
    std::string text = c.text;
    CutSpan(text, c.keep, c.resume);
    EXPECT_EQ(text, c.result) << c.text << " " << c.keep << " " << c.resume;
  }
}

}  // namespace
}  // namespace torve
