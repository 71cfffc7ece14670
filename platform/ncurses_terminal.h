#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace torve {

// The real terminal on standard input and output, through ncursesw: shows the
// console's video memory (CP437 as Unicode, or line drawing and ASCII where the
// locale cannot say it; PC colours in ANSI order; bit 7 as blink), reads keys
// as the PC reports them, and rings the bell for the speaker.
//
// The screen is brought up to date, cell by cell as it changed, whenever the
// program waits: for a key, for a tone, or on a PresentingClock over it. A
// terminal smaller than 80 x 25 shows a message instead until it grows again;
// keys are still read. The terminal is restored by Close, by the destructor,
// and by the handlers of fatal signals.
class NcursesTerminal : public Keyboard, public Speaker {
 public:
  // Throws std::runtime_error when standard input and output are no terminal
  // that curses can drive.
  NcursesTerminal(Console& console, Clock& clock);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Gives the terminal back to the shell; later calls do nothing. WaitKey
  // after Close throws std::logic_error.
  void Close();

  Key WaitKey() override;
  void ShowScreen() override { Present(); }
  void Beep() override;
  void Tone(double frequencyHz, double ticks) override;

  // Brings the terminal up to date with the video memory now.
  void Present();

 private:
  class Screen;
  std::unique_ptr<Screen> screen_;
};

}  // namespace torve
