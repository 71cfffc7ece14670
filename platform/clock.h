#pragma once

#include <string>

namespace torve {

inline constexpr double kSecondsPerDay = 86400.0;
inline constexpr double kClockTicksPerSecond = 18.2;

class Clock {
 public:
  virtual ~Clock() = default;
  // Time of day, seconds since midnight (fractions included).
  virtual double SecondsSinceMidnight() = 0;
  // Seconds on a clock that never jumps back, for measuring durations.
  virtual double MonotonicSeconds() = 0;
  // Today's date as MM-DD-YYYY.
  virtual std::string TodayText() = 0;
  virtual void Sleep(double seconds) = 0;
};

// The machine's own clock.
class SystemClock : public Clock {
 public:
  double SecondsSinceMidnight() override;
  double MonotonicSeconds() override;
  std::string TodayText() override;
  void Sleep(double seconds) override;
};

}  // namespace torve
