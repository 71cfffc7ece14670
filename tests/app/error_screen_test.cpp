/*
 * Each test runs the error screen on a program with a short key script and reads the text while
 * the screen waits for a key, because the window may be gone once the call returns. RunErrorScreen
 * turns the ProgramEnd exception into a result, so fatal and passing errors go through the same
 * path. The remaining checks look at what is left behind: the sounds, the fatal flag, the keys
 * used and the final screen.
 */
#include "app/error_screen.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::TestProgram;

// Columns count from 1, as on the screen. The headline is expected on row 14, the two lines of
// advice on rows 16 and 17.
struct MessageCase {
  int number;
  const char* headline;
  int headlineColumn;
  const char* firstAdvice;
  int firstColumn;
  const char* secondAdvice;
  int secondColumn;
};

// The columns follow from centring on 80: a headline of 30 characters leaves 50 blanks, 25 on each
// side, and so starts in column 26.
const MessageCase kMessages[] = {
    {53, "DAMAGED OR INCORRECT DATA FILE", 26, "Check for the right versions of TORVE.EXE, ", 20,
     "DEFAULT.DAT, ZR*.DAT, FIL*.DAT, and FCR*.DAT", 19},
    {7, "NOT ENOUGH MEMORY", 32, "This program requires 115 kB to run.", 23, "", 41},
    {24, "DEVICE TIMEOUT", 34, "Is the printer plugged in?", 28, "", 41},
    {68, "DEVICE UNAVAILABLE", 32, "Did you print to a LPT port that does not have a", 17,
     "printer attached?  Or a non-existent disk drive?", 17},
    {70, "PERMISSION DENIED", 32, "Your access to the drive or device ", 24, "has been denied.",
     33},
    {76, "BAD FILE NAME OR DIRECTORY", 28, "Make sure the file name and", 28,
     "the directory are legal, then retry.", 23},
    {72, "DISK NOT READY", 34, "Make sure the proper type disk is inserted", 20,
     "correctly, and the drive door is closed.", 21},
    {6, "MISCELLANEOUS ERROR", 32, "Try to recall the conditions prior", 24,
     "to the error and call the programmer", 23},
};

// Runs the error screen and reports whether it ended the program.
bool RunErrorScreen(TestProgram& t, int number) {
  // Only ProgramEnd counts as an end; another exception passes through and fails the test.
  try {
    ShowErrorScreen(t.program, number);
  } catch (const ProgramEnd&) {
    return true;
  }
  return false;
}

TEST(ErrorScreen, ShowsHeadlineAndAdviceCentred) {
  for (const MessageCase& c : kMessages) {
    TestProgram t("x");
    std::string windowRows[3];
    t.keyboard.OnWait([&](int) {
      windowRows[0] = t.Row(14);
      windowRows[1] = t.Row(16);
      windowRows[2] = t.Row(17);
    });
    RunErrorScreen(t, c.number);
    const std::string headline = c.headline;
    // substr counts from 0 and the table from 1, hence the minus 1.
    EXPECT_EQ(windowRows[0].substr(c.headlineColumn - 1, headline.size()), headline) << c.number;
    EXPECT_EQ(windowRows[1].substr(c.firstColumn - 1, std::string(c.firstAdvice).size()),
              c.firstAdvice)
        << c.number;
    EXPECT_EQ(windowRows[2].substr(c.secondColumn - 1, std::string(c.secondAdvice).size()),
              c.secondAdvice)
        << c.number;
  }
}

TEST(ErrorScreen, WindowShowsNumberAndPrompt) {
  TestProgram t("x");
  std::string row11, row20;
  t.keyboard.OnWait([&](int) {
    row11 = t.Row(11);
    row20 = t.Row(20);
  });
  RunErrorScreen(t, 53);
  EXPECT_EQ(row11.substr(32, 16), "ERROR NUMBER 53 ");
  EXPECT_EQ(row20.substr(27, 25), "PRESS ANY KEY TO CONTINUE");
}

// Even entries must be 220 Hz and odd ones 30000 Hz, which is above human hearing.
TEST(ErrorScreen, SoundsTenPairsOfTones) {
  TestProgram t("x");
  RunErrorScreen(t, 25);
  ASSERT_EQ(t.speaker.sounds.size(), 20u);
  for (std::size_t i = 0; i < t.speaker.sounds.size(); ++i) {
    EXPECT_DOUBLE_EQ(t.speaker.sounds[i].frequencyHz, i % 2 == 0 ? 220 : 30000);
    EXPECT_DOUBLE_EQ(t.speaker.sounds[i].ticks, 0.3);
  }
}

// Number 7, the lack of memory, also ends the program although it is no data file error.
TEST(ErrorScreen, DataFileErrorsEndTheProgramOthersReturn) {
  const struct {
    int number;
    bool ends;
  } cases[] = {{4, true},   {52, true},  {53, true},  {62, true}, {7, true},
               {24, false}, {61, false}, {76, false}, {6, false}, {11, false}};
  for (const auto& c : cases) {
    TestProgram t("x");
    EXPECT_EQ(RunErrorScreen(t, c.number), c.ends) << c.number;
    EXPECT_EQ(t.program.state.fatalErrorFlag, c.ends ? "YES" : "NO") << c.number;
  }
}

TEST(ErrorScreen, FatalErrorQuitsWithZeroTimeAfterAKey) {
  TestProgram t("x");
  t.program.state.startTime = 100;
  // The clock moves on before the error, yet the closing line must still report zero time.
  t.clock.Advance(1000);
  ASSERT_TRUE(RunErrorScreen(t, 62));
  EXPECT_EQ(t.keyboard.keysDelivered(), 1);
  EXPECT_EQ(t.Row(2).substr(0, 47), "ZR Calculator Active for:  0 minutes, 0 seconds");
}

TEST(ErrorScreen, AnErrorInItsOwnRecalculationIsShownOnceAndTheWorksheetGoesOn) {
  TestProgram t("xy");
  // An HLF bill whose billed energy cannot fit 32 bits: every recalculation fails.
  t.program.inputs.selectedRate = 4;
  // At the 75 % load factor that HLF bills at least, 3,000,000 kW x 1,000 h x 0.75 gives
  // 2,250,000,000 kWh, above the signed 32-bit limit of 2,147,483,647.
  t.program.inputs.billingDemandKw = 3000000;
  t.program.inputs.hoursInMonth = 1000;
  std::string headlines[2];
  t.keyboard.OnWait([&](int delivered) {
    // The guard keeps a third, unexpected window from writing past the array; the key count below
    // would then report it.
    if (delivered < 2) headlines[delivered] = t.Row(14);
  });
  EXPECT_FALSE(RunErrorScreen(t, 25));
  // One key closes the window of error 25, the other that of the failed recalculation. A failure
  // that started yet another recalculation would need more keys.
  EXPECT_EQ(t.keyboard.keysDelivered(), 2);
  EXPECT_NE(headlines[0].find("DEVICE FAULT"), std::string::npos);
  EXPECT_NE(headlines[1].find("MISCELLANEOUS ERROR"), std::string::npos);
  for (int row = 10; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
}

}  // namespace
}  // namespace torve
