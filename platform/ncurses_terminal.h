#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace torve {

// The real terminal on standard input and output, described by terminfo: shows
// the console's video memory through a FrameWriter (CP437 as Unicode, or the
// locale's characters, line drawing and ASCII where the locale cannot say it;
// PC colours in ANSI order, bright ones also bold; bit 7 as blink; a monochrome
// palette as a monochrome adapter shows it), reads keys as the PC reports them
// (what the terminal sent, in one read, through the KeyDecoder, which alone
// waits ESCDELAY after a lone Esc), and rings the bell for the speaker.
//
// The screen is brought up to date, in one write of the cells that changed,
// whenever the program waits: for a key, for a tone, or on a PresentingClock
// over it. A terminal of 24 rows does without one row (RowToLeaveOut); a
// smaller one shows a message instead until it grows again, and keys typed
// meanwhile only ring the bell. The terminal is restored by Close, by the
// destructor, and by the handlers of fatal signals. The suspend key (Ctrl+Z)
// and SIGTSTP stop the program as a shell job: the terminal is given back
// first, and taken again, with the whole screen shown afresh, when the job
// goes on (after SIGSTOP too).
class NcursesTerminal : public Keyboard, public Speaker {
 public:
  // Throws std::runtime_error when standard input and output are no terminal
  // that it can drive (no terminfo entry, no cursor addressing).
  NcursesTerminal(Console& console, Clock& clock);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Gives the terminal back to the shell; later calls do nothing. WaitKey
  // after Close throws std::logic_error.
  void Close();

  Key WaitKey() override;
  void ShowScreen() override { Present(); }
  bool ShowsColours() const override;
  bool ColourRefused() const override;
  void Beep() override;
  void Tone(double frequencyHz, double ticks) override;

  // Brings the terminal up to date with the video memory now.
  void Present();

 private:
  class Screen;
  std::unique_ptr<Screen> screen_;
};

}  // namespace torve
