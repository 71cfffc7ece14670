#include <gtest/gtest.h>

#include <new>

#include "app/start_program.h"
#include "platform/runtime_error.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::TestProgram;

// Starts the program and returns the rows shown while it waited for its first key.
struct Start {
  explicit Start(void (*prepare)(TestProgram&), std::string_view keys = "x") {
    t.directory.CopySampleData();
    prepare(t);
    t.Keys(keys);
    t.keyboard.OnWait([this](int delivered) {
      if (delivered == 0) {
        for (int row = 1; row <= 25; ++row) firstRows[row] = t.Row(row);
      }
    });
    try {
      StartProgram(t.program);
    } catch (const ProgramEnd&) {
      ended = true;
    } catch (const ScriptExhausted&) {
    }
  }
  TestProgram t;
  std::string firstRows[26];
  bool ended = false;
};

TEST(Start, ShowsTheWorksheetWithItsStartValues) {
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

TEST(Start, WithoutDefaultsShowsTheDataFileErrorAndEnds) {
  Start s([](TestProgram& t) { std::filesystem::remove(t.directory.path() / "DEFAULT.DAT"); });
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(s.firstRows[11].substr(32, 16), "ERROR NUMBER 53 ");
  EXPECT_EQ(s.firstRows[14].substr(25, 30), "DAMAGED OR INCORRECT DATA FILE");
  EXPECT_EQ(s.firstRows[16].substr(19, 43), "Check for the right versions of TORVE.EXE, ");
  EXPECT_EQ(s.firstRows[17].substr(18, 44), "DEFAULT.DAT, ZR*.DAT, FIL*.DAT, and FCR*.DAT");
  EXPECT_EQ(s.t.Row(2).substr(0, 47), "ZR Calculator Active for:  0 minutes, 0 seconds");
}

TEST(Start, ARateFileThatEndsEarlyEndsWithError62) {
  Start s([](TestProgram& t) {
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
  t.keyboard.OnWait([&](int) {
    if (!failed) {
      failed = true;
      throw std::bad_alloc();
    }
    headline = t.Row(14);
  });
  EXPECT_THROW(StartProgram(t.program), ProgramEnd);
  EXPECT_EQ(headline.substr(31, 17), "NOT ENOUGH MEMORY");
  EXPECT_EQ(t.Row(2).substr(0, 47), "ZR Calculator Active for:  0 minutes, 0 seconds");
}

TEST(Start, NoCatalogueEndsAtOnceWithItsMessage) {
  Start s([](TestProgram& t) { std::filesystem::remove(t.directory.path() / "FILZR.DAT"); });
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(s.t.Text(17, 33, 23), "No FIL*.DAT files found");
  EXPECT_EQ(s.t.keyboard.keysDelivered(), 0);
}

}  // namespace
}  // namespace torve
