#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/printer_ports.h"
#include "platform/speaker.h"

namespace torve {

// Thrown when a scripted run asks for a key after the script is spent: the run
// stops there, and the program's records and screen stay as they were.
struct ScriptExhausted {};

// Keys from a script in the notation of ParseKeyScript.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string_view script = "") { Append(script); }
  void Append(std::string_view script);
  Key WaitKey() override;
  void ShowScreen() override {
    if (onShowScreen_) onShowScreen_();
  }
  bool ShowsColours() const override { return showsColours_; }
  void SetShowsColours(bool shows) { showsColours_ = shows; }
  bool ColourRefused() const override { return colourRefused_; }
  void SetColourRefused(bool refused) { colourRefused_ = refused; }
  // Runs whenever the program shows the screen without waiting for a key.
  void OnShowScreen(std::function<void()> hook) { onShowScreen_ = std::move(hook); }

  // Runs before every wait, with the number of keys delivered so far; lets a
  // test look at the screen at the moment the program waits.
  void OnWait(std::function<void(int keysDelivered)> hook) { onWait_ = std::move(hook); }
  std::size_t keysLeft() const { return keys_.size(); }
  int keysDelivered() const { return delivered_; }

 private:
  std::deque<Key> keys_;
  int delivered_ = 0;
  std::function<void(int)> onWait_;
  std::function<void()> onShowScreen_;
  bool showsColours_ = true;
  bool colourRefused_ = false;
};

// A clock that only moves when the program sleeps or a test advances it.
class ScriptedClock : public Clock {
 public:
  explicit ScriptedClock(double secondsSinceMidnight = 36000.0, std::string today = "12-23-2026")
      : start_(secondsSinceMidnight), today_(std::move(today)) {}

  double SecondsSinceMidnight() override;
  double MonotonicSeconds() override { return elapsed_; }
  std::string TodayText() override { return today_; }
  void Sleep(double seconds) override;

  void Advance(double seconds) { elapsed_ += seconds; }
  double elapsed() const { return elapsed_; }
  double slept() const { return slept_; }

 private:
  double start_;
  std::string today_;
  double elapsed_ = 0;
  double slept_ = 0;
};

// A speaker that notes what it was asked to sound.
class RecordingSpeaker : public Speaker {
 public:
  struct Sound {
    bool beep = false;
    double frequencyHz = 0;
    double ticks = 0;
  };
  void Beep() override { sounds.push_back(Sound{true, 0, 0}); }
  void Tone(double frequencyHz, double ticks) override {
    sounds.push_back(Sound{false, frequencyHz, ticks});
  }
  std::vector<Sound> sounds;
};

// Printer ports that keep each job, or fail with a chosen error number.
class RecordingPrinterPorts : public PrinterPorts {
 public:
  struct Job {
    int port = 0;
    std::string bytes;
  };
  void Print(int port, std::string_view bytes) override;
  std::string SetUpAdvice(int port) const override {
    return advice.empty() ? std::string() : "LPT" + std::to_string(port) + ": " + advice;
  }
  std::vector<Job> jobs;
  int failWith = 0;  // a RuntimeError number to raise instead of printing
  std::string advice;
};

}  // namespace torve
