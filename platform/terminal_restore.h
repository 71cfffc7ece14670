#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace torve {

// Puts the terminal back when the process dies without unwinding: on every
// signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT, SIGUSR1, SIGALRM, the real-time signals, ...) and on crashes
// (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL). The handler writes a precomputed
// byte string and restores the saved terminal modes, then lets the signal take
// its default course. SIGPIPE and SIGXFSZ are ignored instead, so that the
// write that met them fails with EPIPE or EFBIG. One at a time in a process.
class TerminalRestore {
 public:
  static constexpr std::size_t kMaxSequence = 512;

  // Saves the modes of the terminal on inputFd and the signal actions as they
  // are now, before the program changes them; the sequence will go to outputFd.
  // Throws std::logic_error while another TerminalRestore exists.
  TerminalRestore(int inputFd, int outputFd);
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  // Installs the handlers and ignores SIGPIPE and SIGXFSZ (again, with a new
  // sequence, if armed). The sequence
  // (cut to kMaxSequence bytes) typically leaves the alternate screen, shows
  // the cursor and resets the attributes.
  void Arm(std::string_view restoreSequence);
  // Puts back the signal actions saved by the constructor.
  void Disarm();
  // The terminal modes saved by the constructor; nullptr when there were none.
  const termios* savedModes() const;

 private:
  bool armed_ = false;
};

}  // namespace torve
