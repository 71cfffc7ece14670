/*
 * Reads the system's clocks: the wall clock in local time for the time of day and the date, the
 * steady clock for intervals, which clock changes do not disturb.
 */
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/clock.h"

namespace torve {

double SystemClock::SecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceEpoch = now.time_since_epoch();
  // tm holds whole seconds, so the rest comes from the same reading: 01:02:03.25 gives 3600 + 120
  // + 3 + 0.25 = 3723.25.
  const double fraction =
      std::chrono::duration<double>(sinceEpoch - std::chrono::floor<std::chrono::seconds>(sinceEpoch))
          .count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

double SystemClock::MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string SystemClock::TodayText() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

void SystemClock::Sleep(double seconds) {
  // Zero or a negative time returns at once.
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace torve
