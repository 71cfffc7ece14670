#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace torve {

// A clock that has the screen shown before the program reads the time or
// sleeps, so that whatever was drawn before a pause is seen during it.
class PresentingClock : public Clock {
 public:
  PresentingClock(Clock& clock, Keyboard& screen) : clock_(clock), screen_(screen) {}

  double SecondsSinceMidnight() override {
    screen_.ShowScreen();
    return clock_.SecondsSinceMidnight();
  }
  double MonotonicSeconds() override {
    screen_.ShowScreen();
    return clock_.MonotonicSeconds();
  }
  std::string TodayText() override { return clock_.TodayText(); }
  void Sleep(double seconds) override {
    screen_.ShowScreen();
    clock_.Sleep(seconds);
  }

 private:
  Clock& clock_;
  Keyboard& screen_;
};

}  // namespace torve
