/*
 * Checks the screen and the farewell text with which the program ends, and the wording of the
 * running time in them. QuitAfter sets the start time, moves the test clock and catches the
 * ProgramEnd that ShowQuitScreen throws. The tests then compare the video memory left behind with
 * the farewell carried by that exception.
 */
#include "app/quit_screen.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::Padded;
using testing::TestProgram;

struct DurationCase {
  std::int32_t elapsed;
  const char* text;
};

// Minutes are not carried into hours, so 3600 gives 60 minutes, and only the seconds have a
// singular: 61 gives "1 minutes, 1 second". The leading space makes two after "for:" on the
// screen.
TEST(QuitScreen, DurationTextSpellsMinutesAndSeconds) {
  const DurationCase cases[] = {
      {125, " 2 minutes, 5 seconds"},
      {61, " 1 minutes, 1 second"},
      {0, " 0 minutes, 0 seconds"},
      {3600, " 60 minutes, 0 seconds"},
  };
  for (const DurationCase& c : cases) EXPECT_EQ(DurationText(c.elapsed), c.text) << c.elapsed;
}

// Quits after the given number of seconds from a start at the given time of day.
ProgramEnd QuitAfter(TestProgram& t, double startOfDay, double seconds) {
  t.program.state.startTime = static_cast<std::int32_t>(startOfDay);
  // Advance takes a relative step, so the clock's present time is subtracted first; it ends at
  // startOfDay plus seconds.
  t.clock.Advance(startOfDay - t.clock.SecondsSinceMidnight() + seconds);
  try {
    ShowQuitScreen(t.program);
  } catch (const ProgramEnd& end) {
    return end;
  }
  ADD_FAILURE() << "the quit screen returned";
  return {};
}

TEST(QuitScreen, LeavesTwoFarewellLinesInYellowOnBlue) {
  TestProgram t;
  const ProgramEnd end = QuitAfter(t, 36000, 125);
  EXPECT_EQ(t.Row(1), Padded("Look to Quillonbrooke for the Best Rates and Service!", 80));
  EXPECT_EQ(t.Row(2), Padded("ZR Calculator Active for:  2 minutes, 5 seconds", 80));
  // Attribute 0x1E is yellow on blue over the full width, padding included; 0x07 below is light
  // grey on black.
  EXPECT_EQ(t.Attributes(1), std::string(80, '\x1E'));
  EXPECT_EQ(t.Attributes(2), std::string(80, '\x1E'));
  EXPECT_EQ(t.Row(3), std::string(80, ' '));
  EXPECT_EQ(t.Attributes(3), std::string(80, '\x07'));
  EXPECT_EQ(t.console.cursorRow(), 5);
  EXPECT_EQ(t.console.cursorColumn(), 1);
  EXPECT_TRUE(t.console.cursorVisible());
  EXPECT_EQ(end.farewell,
            "Look to Quillonbrooke for the Best Rates and Service!\n"
            "ZR Calculator Active for:  2 minutes, 5 seconds\n");
}

TEST(QuitScreen, ShowsTheSameInTheMonochromePalette) {
  TestProgram colour;
  colour.program.settings.monitorType = 1;
  QuitAfter(colour, 36000, 61);
  TestProgram mono;
  mono.program.settings.monitorType = 2;
  QuitAfter(mono, 36000, 61);
  // Both characters and attribute bytes must agree, so the monitor type may not change what is
  // stored in video memory.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(colour.Row(row), mono.Row(row));
    EXPECT_EQ(colour.Attributes(row), mono.Attributes(row));
  }
  EXPECT_EQ(colour.Row(2), Padded("ZR Calculator Active for:  1 minutes, 1 second", 80));
}

// The clock starts again at 0 at midnight: the run ends at 10, and 10 - 86390 + 86400 = 20
// seconds.
TEST(QuitScreen, ARunPastMidnightShowsItsTrueDuration) {
  TestProgram t;
  QuitAfter(t, 86390, 20);
  EXPECT_EQ(t.Row(2), Padded("ZR Calculator Active for:  0 minutes, 20 seconds", 80));
}

TEST(QuitScreen, AfterAFatalErrorShowsZeroTime) {
  TestProgram t;
  // With this flag the 500 seconds, otherwise 8 minutes, 20 seconds, must not be shown.
  t.program.state.fatalErrorFlag = "YES";
  QuitAfter(t, 36000, 500);
  EXPECT_EQ(t.Row(2), Padded("ZR Calculator Active for:  0 minutes, 0 seconds", 80));
}

}  // namespace
}  // namespace torve
