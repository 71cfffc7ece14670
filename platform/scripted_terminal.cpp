/*
 * Plays keys from a script, keeps a clock that moves on request, and records print jobs.
 */
#include "platform/scripted_terminal.h"

#include <cmath>

#include "platform/key_script.h"
#include "platform/runtime_error.h"

namespace torve {

void ScriptedKeyboard::Append(std::string_view script) {
  for (const Key& key : ParseKeyScript(script)) keys_.push_back(key);
}

Key ScriptedKeyboard::WaitKey() {
  // Runs before the check for an empty script, so the hook also sees the wait that ends the run.
  if (onWait_) onWait_(delivered_);
  if (keys_.empty()) throw ScriptExhausted{};
  const Key key = keys_.front();
  keys_.pop_front();
  ++delivered_;
  return key;
}

double ScriptedClock::SecondsSinceMidnight() {
  // Wraps past midnight, while MonotonicSeconds keeps growing.
  return std::fmod(start_ + elapsed_, kSecondsPerDay);
}

void ScriptedClock::Sleep(double seconds) {
  if (seconds <= 0) return;
  elapsed_ += seconds;
  // Advance leaves this total alone.
  slept_ += seconds;
}

void RecordingPrinterPorts::Print(int port, std::string_view bytes) {
  if (failWith != 0) throw RuntimeError(failWith);
  jobs.push_back(Job{port, std::string(bytes)});
}

}  // namespace torve
