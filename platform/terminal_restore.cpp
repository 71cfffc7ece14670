#include "platform/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace torve {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};

// A signal handler can reach only static storage. Everything it needs is
// filled in before the handlers are installed, so it neither allocates nor locks.
struct RestoreState {
  int inputFd = -1;
  int outputFd = -1;
  bool haveModes = false;
  termios modes{};
  char sequence[TerminalRestore::kMaxSequence] = {};
  std::size_t length = 0;
  bool inUse = false;
  std::array<struct sigaction, kSignals.size()> previous{};
};

RestoreState& State() {
  static RestoreState state;
  return state;
}

void RestoreAndReraise(int signalNumber) {
  RestoreState& state = State();
  const char* bytes = state.sequence;
  std::size_t left = state.length;
  while (left > 0) {
    const ssize_t written = ::write(state.outputFd, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  if (state.haveModes) ::tcsetattr(state.inputFd, TCSANOW, &state.modes);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signalNumber, &standard, nullptr);
  // Still blocked while this handler runs: delivered, with the default action,
  // as it returns (a fault strikes again at the same instruction).
  ::raise(signalNumber);
}

}  // namespace

TerminalRestore::TerminalRestore(int inputFd, int outputFd) {
  RestoreState& state = State();
  if (state.inUse) throw std::logic_error("there is a terminal restore already");
  state.inUse = true;
  state.inputFd = inputFd;
  state.outputFd = outputFd;
  state.haveModes = ::tcgetattr(inputFd, &state.modes) == 0;
  state.length = 0;
  // The actions from before curses installs its own; Disarm puts these back.
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], nullptr, &state.previous[i]);
  }
}

TerminalRestore::~TerminalRestore() {
  Disarm();
  State().inUse = false;
}

void TerminalRestore::Arm(std::string_view restoreSequence) {
  RestoreState& state = State();
  state.length = std::min(restoreSequence.size(), kMaxSequence);
  std::memcpy(state.sequence, restoreSequence.data(), state.length);
  struct sigaction action {};
  action.sa_handler = RestoreAndReraise;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kSignals) sigaddset(&action.sa_mask, signalNumber);
  for (const int signalNumber : kSignals) ::sigaction(signalNumber, &action, nullptr);
  armed_ = true;
}

void TerminalRestore::Disarm() {
  if (!armed_) return;
  RestoreState& state = State();
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &state.previous[i], nullptr);
  }
  armed_ = false;
}

}  // namespace torve
