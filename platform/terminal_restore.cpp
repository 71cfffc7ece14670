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

// Signal numbers run from 1 to kSignalLimit - 1 (the real-time ones included).
constexpr int kSignalLimit = _NSIG;
// The signals whose default action leaves the process running (ignored,
// stopped, continued) or that cannot be caught; every other one ends it.
constexpr std::array kSparedSignals = {SIGCHLD, SIGCONT, SIGSTOP,  SIGTSTP, SIGTTIN,
                                       SIGTTOU, SIGURG,  SIGWINCH, SIGKILL};
// Ignored while armed, so that a write to a closed pipe or past the file-size
// limit fails with its error (EPIPE, EFBIG) instead of ending the program.
constexpr std::array kIgnoredSignals = {SIGPIPE, SIGXFSZ};

enum class Treatment { kSpared, kIgnored, kRestored };

Treatment TreatmentOf(int signalNumber) {
  const auto among = [signalNumber](const auto& signals) {
    return std::find(signals.begin(), signals.end(), signalNumber) != signals.end();
  };
  if (among(kSparedSignals)) return Treatment::kSpared;
  if (among(kIgnoredSignals)) return Treatment::kIgnored;
  return Treatment::kRestored;
}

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
  std::array<struct sigaction, kSignalLimit> previous{};
  std::array<bool, kSignalLimit> havePrevious{};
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
  // The actions from before the program installs its own; Disarm puts these back.
  for (int signalNumber = 1; signalNumber < kSignalLimit; ++signalNumber) {
    const auto slot = static_cast<std::size_t>(signalNumber);
    // Numbers the C library keeps for itself cannot be asked for: left alone.
    state.havePrevious[slot] = TreatmentOf(signalNumber) != Treatment::kSpared &&
                               ::sigaction(signalNumber, nullptr, &state.previous[slot]) == 0;
  }
}

const termios* TerminalRestore::savedModes() const {
  const RestoreState& state = State();
  return state.haveModes ? &state.modes : nullptr;
}

TerminalRestore::~TerminalRestore() {
  Disarm();
  State().inUse = false;
}

void TerminalRestore::Arm(std::string_view restoreSequence) {
  RestoreState& state = State();
  state.length = std::min(restoreSequence.size(), kMaxSequence);
  std::memcpy(state.sequence, restoreSequence.data(), state.length);
  struct sigaction restore {};
  restore.sa_handler = RestoreAndReraise;
  sigemptyset(&restore.sa_mask);
  for (int signalNumber = 1; signalNumber < kSignalLimit; ++signalNumber) {
    if (state.havePrevious[static_cast<std::size_t>(signalNumber)] &&
        TreatmentOf(signalNumber) == Treatment::kRestored) {
      sigaddset(&restore.sa_mask, signalNumber);
    }
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signalNumber = 1; signalNumber < kSignalLimit; ++signalNumber) {
    if (!state.havePrevious[static_cast<std::size_t>(signalNumber)]) continue;
    ::sigaction(signalNumber, TreatmentOf(signalNumber) == Treatment::kIgnored ? &ignore : &restore,
                nullptr);
  }
  armed_ = true;
}

void TerminalRestore::Disarm() {
  if (!armed_) return;
  RestoreState& state = State();
  for (int signalNumber = 1; signalNumber < kSignalLimit; ++signalNumber) {
    const auto slot = static_cast<std::size_t>(signalNumber);
    if (state.havePrevious[slot]) ::sigaction(signalNumber, &state.previous[slot], nullptr);
  }
  armed_ = false;
}

}  // namespace torve
