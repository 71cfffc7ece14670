#include "platform/scripted_terminal.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"

namespace torve {
namespace {

TEST(ScriptedTerminalTest, KeyboardDeliversTheScriptThenStops) {
  ScriptedKeyboard keyboard("a{F2}");
  keyboard.Append("{Enter}");
  std::vector<int> waits;
  // The callback runs before each key is taken and gets the number delivered so far, so the fourth
  // wait still reports 3 before it throws.
  keyboard.OnWait([&](int delivered) { waits.push_back(delivered); });
  EXPECT_EQ(keyboard.WaitKey(), OrdinaryKey('a'));
  EXPECT_EQ(keyboard.WaitKey(), ExtendedKey(60));
  EXPECT_EQ(keyboard.keysLeft(), 1u);
  EXPECT_EQ(keyboard.WaitKey(), OrdinaryKey(13));
  EXPECT_THROW(keyboard.WaitKey(), ScriptExhausted);
  EXPECT_EQ(waits, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(keyboard.keysDelivered(), 3);
}

TEST(ScriptedTerminalTest, ClockMovesOnlyWhenAsked) {
  ScriptedClock clock(86399.5, "12-31-2026");
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 86399.5);
  // 86399.5 + 0.75 is 86400.25, which wraps to 0.25 at 86400 seconds.
  clock.Sleep(0.75);  // past midnight
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 0.25);
  // A negative sleep adds nothing. Advance moves the time without counting as sleep, so the
  // monotonic time is 0.75 + 2 = 2.75 while slept() stays 0.75.
  clock.Sleep(-1);
  clock.Advance(2);
  EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 2.75);
  EXPECT_DOUBLE_EQ(clock.slept(), 0.75);
  EXPECT_EQ(clock.TodayText(), "12-31-2026");
}

TEST(ScriptedTerminalTest, PrinterPortsKeepJobsOrFail) {
  RecordingPrinterPorts printers;
  printers.Print(2, "report\f");
  ASSERT_EQ(printers.jobs.size(), 1u);
  EXPECT_EQ(printers.jobs[0].port, 2);
  EXPECT_EQ(printers.jobs[0].bytes, "report\f");
  printers.failWith = kErrorOutOfPaper;
  try {
    printers.Print(1, "x");
    ADD_FAILURE() << "no error raised";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorOutOfPaper);
  }
  EXPECT_EQ(printers.jobs.size(), 1u);
}

}  // namespace
}  // namespace torve
