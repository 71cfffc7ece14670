/*
 * Starts the program on a prepared copy of the sample files and checks how it comes up or why it
 * ends. Start does the run in its constructor and keeps the rows of the first key wait, the final
 * state and, if the program ended, the ProgramEnd it threw. Tests read firstRows for an error
 * window and t for the quit screen that replaces it. The remaining tests cover the reset of start
 * values, a lack of memory, and the exit status and report for stderr.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "app/start_program.h"
#include "platform/runtime_error.h"
#include "state/constants.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::TestProgram;

// Starts the program and returns the rows shown while it waited for its first key.
struct Start {
  // The default key x answers one error window, after which the program can end. prepare is a
  // plain function pointer, so the lambdas given to it cannot capture anything.
  explicit Start(void (*prepare)(TestProgram&), std::string_view keys = "x") {
    t.directory.CopySampleData();
    prepare(t);
    t.Keys(keys);
    t.keyboard.OnWait([this](int delivered) {
      // Zero keys delivered means the first wait; later screens are left out. If the program ends
      // without waiting, the rows stay empty.
      if (delivered == 0) {
        for (int row = 1; row <= 25; ++row) firstRows[row] = t.Row(row);
      }
    });
    // ProgramEnd means the program ended by itself. ScriptExhausted means it was still waiting
    // when the keys ran out, so ended stays false and end holds nothing of use.
    try {
      StartProgram(t.program);
    } catch (const ProgramEnd& programEnd) {
      ended = true;
      end = programEnd;
    } catch (const ScriptExhausted&) {
    }
  }
  TestProgram t;
  // Rows count from 1 as on the screen, so index 0 is unused.
  std::string firstRows[26];
  bool ended = false;
  ProgramEnd end;
};

TEST(Start, ShowsTheWorksheetWithItsStartValues) {
  // With an empty script the run stops at the first wait, before a key could change a value.
  Start s([](TestProgram&) {}, "");
  EXPECT_FALSE(s.ended);
  const Program& p = s.t.program;
  EXPECT_EQ(p.inputs.billingDemandText, "5");
  EXPECT_EQ(p.inputs.energyText, "0");
  EXPECT_EQ(p.inputs.excessReactiveText, "0");
  EXPECT_EQ(p.inputs.taxPercentText, "0");
  EXPECT_EQ(p.inputs.selectedRate, 1);
  EXPECT_EQ(p.settings.printDestination, p.settings.printerPort);
  EXPECT_EQ(p.state.currentField, 1);
  EXPECT_EQ(s.t.Text(4, 56, 7), "Small  ");
  EXPECT_EQ(s.t.Text(2, 4, 26), "ZR Family Calculator V1.01");
}

// Start values set back what a run changed, the customer name apart (that
// comes from DEFAULT.DAT), and agree with the records of a fresh program.
TEST(Start, StartValuesSetBackWhatARunChanged) {
  TestProgram used;
  Program& p = used.program;
  // The values go in by position, in the order of the fields of BillInputs; a change of that order
  // must be followed here. Each differs from its start value, so a field that is not reset shows
  // up below.
  p.inputs = BillInputs{"Kept Name", "900", 900, RATE_HLF, "70000", 70000, "3", 3, "6", 6, "9", 9};
  p.settings.calcMethod = METHOD_SHORTCUT;
  p.settings.printFileName = "OTHER.PRN";
  p.state.rateNames[1] = "Changed";
  p.state.minAllowedRate = RATE_LARGE;
  p.state.maxAllowedRate = RATE_HLF;
  p.state.versionText = "0.0";
  SetStartValues(p);

  // This program is never started, so its values are those its records are constructed with.
  // SetStartValues must be kept in step with them.
  const TestProgram fresh;
  const Program& f = fresh.program;
  EXPECT_EQ(p.inputs.customerName, "Kept Name");
  EXPECT_EQ(p.inputs.billingDemandText, f.inputs.billingDemandText);
  EXPECT_EQ(p.inputs.billingDemandKw, f.inputs.billingDemandKw);
  EXPECT_EQ(p.inputs.selectedRate, f.inputs.selectedRate);
  EXPECT_EQ(p.inputs.energyText, f.inputs.energyText);
  EXPECT_EQ(p.inputs.energyKwh, f.inputs.energyKwh);
  EXPECT_EQ(p.inputs.excessReactiveText, f.inputs.excessReactiveText);
  EXPECT_EQ(p.inputs.excessReactiveRkva, f.inputs.excessReactiveRkva);
  EXPECT_EQ(p.inputs.taxPercentText, f.inputs.taxPercentText);
  EXPECT_EQ(p.inputs.taxPercent, f.inputs.taxPercent);
  EXPECT_EQ(p.inputs.hoursInMonthText, "720");
  EXPECT_EQ(p.inputs.hoursInMonth, 720);
  EXPECT_EQ(p.settings.calcMethod, METHOD_STANDARD);
  EXPECT_EQ(p.settings.printFileName, "TEMP.PRN");
  EXPECT_EQ(p.state.rateNames, f.state.rateNames);
  // Lowest and highest allowed rate are both Small, so the range set above from Large to HLF must
  // shrink to a single rate.
  EXPECT_EQ(p.state.minAllowedRate, RATE_SMALL);
  EXPECT_EQ(p.state.maxAllowedRate, RATE_SMALL);
  EXPECT_EQ(p.state.versionText, "1.01");
}

TEST(Start, WithoutDefaultsShowsTheDataFileErrorAndEnds) {
  Start s([](TestProgram& t) { std::filesystem::remove(t.directory.path() / "DEFAULT.DAT"); });
  EXPECT_TRUE(s.ended);
  // substr counts from 0, so offset 32 is screen column 33; Text, in contrast, counts columns from
  // 1.
  EXPECT_EQ(s.firstRows[11].substr(32, 16), "ERROR NUMBER 53 ");
  EXPECT_EQ(s.firstRows[14].substr(25, 30), "DAMAGED OR INCORRECT DATA FILE");
  EXPECT_EQ(s.firstRows[16].substr(19, 43), "Check for the right versions of TORVE.EXE, ");
  EXPECT_EQ(s.firstRows[17].substr(18, 44), "DEFAULT.DAT, ZR*.DAT, FIL*.DAT, and FCR*.DAT");
  // By now the window has been answered and the quit screen stands. It shows zero time because the
  // program ended on an error.
  EXPECT_EQ(s.t.Row(2).substr(0, 47), "ZR Calculator Active for:  0 minutes, 0 seconds");
}

TEST(Start, ARateFileThatEndsEarlyEndsWithError62) {
  Start s([](TestProgram& t) {
    // Half the file is kept, so opening it succeeds and the error comes from reading past its end:
    // 62 instead of the 53 of a missing file.
    const std::string medium = t.directory.Read("ZRMEDIUM.DAT");
    t.directory.Write("ZRMEDIUM.DAT", medium.substr(0, medium.size() / 2));
  });
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(s.firstRows[11].substr(32, 16), "ERROR NUMBER 62 ");
  EXPECT_EQ(s.firstRows[14].substr(25, 30), "DAMAGED OR INCORRECT DATA FILE");
  EXPECT_EQ(s.t.Row(2).substr(0, 47), "ZR Calculator Active for:  0 minutes, 0 seconds");
}

TEST(Start, ALackOfMemoryBeforeTheWorksheetShowsItsWindowAndEnds) {
  // Two catalogues, so that the family menu waits for a key.
  TestProgram t("{Enter}x");
  t.directory.CopySampleData();
  t.directory.Write("FILZS.DAT", t.directory.Read("FILZR.DAT"));
  bool failed = false;
  std::string headline;
  // The exception leaves the wait in the family menu and so passes through StartProgram as a
  // failed allocation would. It is thrown once; the error window's own wait must succeed, and its
  // headline is recorded there.
  t.keyboard.OnWait([&](int) {
    if (!failed) {
      failed = true;
      throw std::bad_alloc();
    }
    headline = t.Row(14);
  });
  // The bad_alloc must be turned into a ProgramEnd; if it escaped, this check would fail.
  EXPECT_THROW(StartProgram(t.program), ProgramEnd);
  EXPECT_EQ(headline.substr(31, 17), "NOT ENOUGH MEMORY");
  EXPECT_EQ(t.Row(2).substr(0, 47), "ZR Calculator Active for:  0 minutes, 0 seconds");
}

TEST(Start, NoCatalogueEndsAtOnceWithItsMessage) {
  Start s([](TestProgram& t) { std::filesystem::remove(t.directory.path() / "FILZR.DAT"); });
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(s.t.Text(17, 33, 23), "No FIL*.DAT files found");
  // No key is asked for, so the message is still on the final screen, without a quit screen over
  // it.
  EXPECT_EQ(s.t.keyboard.keysDelivered(), 0);
}

TEST(Start, AnErrorThatEndsTheProgramTellsStderrWhatAndWhereAndEndsWithStatus1) {
  struct Case {
    const char* name;
    void (*prepare)(TestProgram&);
    const char* file;   // the file named, "" for none
    const char* first;  // the start of the report's first line
  };
  const Case cases[] = {
      {"no DEFAULT.DAT",
       [](TestProgram& t) { std::filesystem::remove(t.directory.path() / "DEFAULT.DAT"); },
       "DEFAULT.DAT", "torve: error 53, DAMAGED OR INCORRECT DATA FILE: no such file: "},
      {"no HLF rate file",
       [](TestProgram& t) { std::filesystem::remove(t.directory.path() / "ZRHLF.DAT"); },
       "ZRHLF.DAT", "torve: error 53, DAMAGED OR INCORRECT DATA FILE: no such file: "},
      {"a rate file that ends early",
       [](TestProgram& t) {
         const std::string medium = t.directory.Read("ZRMEDIUM.DAT");
         t.directory.Write("ZRMEDIUM.DAT", medium.substr(0, medium.size() / 2));
       },
       "ZRMEDIUM.DAT",
       "torve: error 62, DAMAGED OR INCORRECT DATA FILE: it ends too early or holds no number "
       "where a number belongs: "},
      {"a DEFAULT.DAT that ends early",
       [](TestProgram& t) { t.directory.Write("DEFAULT.DAT", "\"header\"\r\n\"label\",1\r\n"); },
       "DEFAULT.DAT",
       "torve: error 62, DAMAGED OR INCORRECT DATA FILE: it ends too early or holds no number "
       "where a number belongs: "},
      {"no catalogue",
       [](TestProgram& t) { std::filesystem::remove(t.directory.path() / "FILZR.DAT"); }, "",
       "torve: no FIL*.DAT files in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start s(c.prepare);
    ASSERT_TRUE(s.ended);
    EXPECT_EQ(s.end.exitStatus, 1);
    // The report names absolute paths, so the directory is brought into the same form before
    // comparing.
    const std::string folder = std::filesystem::absolute(s.t.directory.path()).lexically_normal().string();
    std::string first = c.first;
    // With a file the first line ends in its full path, such as the folder followed by
    // /DEFAULT.DAT; without one it ends in the folder alone.
    first += *c.file != 0 ? folder + "/" + c.file : folder;
    const std::string& report = s.end.errorReport;
    EXPECT_EQ(report.substr(0, report.find('\n')), first) << report;
    // The folder gets a line of its own when the first line names a file; the catalogue case
    // already has it in the first line.
    if (*c.file != 0) {
      EXPECT_NE(report.find("\ntorve: looked in " + folder + "\n"), std::string::npos);
    }
    EXPECT_NE(report.find("torve: start torve in the folder of the rate-family files"),
              std::string::npos)
        << report;
  }
}

TEST(Start, F10EndsWithStatus0AndNothingForStderr) {
  Start s([](TestProgram&) {}, "{F10}");
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(s.end.exitStatus, 0);
  EXPECT_EQ(s.end.errorReport, "");
  EXPECT_NE(s.end.farewell.find("ZR Calculator Active for:"), std::string::npos);
}

}  // namespace
}  // namespace torve
