#include "platform/presenting_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted_terminal.h"

namespace torve {
namespace {

// The screen must be shown before each pause and each reading of the time,
// so that a message drawn just before a pause is on the terminal during it.
TEST(PresentingClock, ShowsTheScreenBeforeEveryPauseAndReadingOfTheTime) {
  ScriptedKeyboard screen;
  ScriptedClock inner(1000.0, "01-02-2027");
  PresentingClock clock(inner, screen);
  std::vector<std::string> events;
  screen.OnShowScreen([&] { events.push_back("shown, slept " + std::to_string(inner.slept())); });

  clock.Sleep(0.5);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 1000.5);
  EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 0.5);
  EXPECT_EQ(clock.TodayText(), "01-02-2027");

  // The first showing came before the sleep; the date needs no showing.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "shown, slept " + std::to_string(0.0));
  EXPECT_DOUBLE_EQ(inner.slept(), 0.5);
}

}  // namespace
}  // namespace torve
