/*
 * Turns SIGWINCH into a byte in a non-blocking pipe, whose read end can be polled beside other
 * input. The handler finds the write end in a static state, which also allows only one watcher at
 * a time. Consume empties the pipe, so several signals in a row count as one resize.
 */
#include "platform/resize_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace torve {

namespace {

// Reached from the signal handler, hence static.
struct WakeState {
  int writeFd = -1;
  struct sigaction previous {};
};

// The constructor calls this before installing the handler, so the static is already initialised
// when a signal arrives.
WakeState& State() {
  static WakeState state;
  return state;
}

void NoteResize(int) {
  // The interrupted code may be about to look at errno, which write can change.
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe already says that a resize is pending.
  [[maybe_unused]] const ssize_t written = ::write(State().writeFd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

ResizeSignal::ResizeSignal() {
  WakeState& state = State();
  if (state.writeFd >= 0) throw std::logic_error("SIGWINCH is already watched");
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  readFd_ = fds[0];
  writeFd_ = fds[1];
  // Set before the handler is installed, which writes to it.
  state.writeFd = writeFd_;
  struct sigaction action {};
  action.sa_handler = NoteResize;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGWINCH, &action, &state.previous);
}

ResizeSignal::~ResizeSignal() {
  WakeState& state = State();
  ::sigaction(SIGWINCH, &state.previous, nullptr);
  // The old handler is back by now, so no new signal writes to the closed pipe; -1 lets another
  // watcher be made.
  state.writeFd = -1;
  ::close(readFd_);
  ::close(writeFd_);
}

bool ResizeSignal::Consume() {
  bool resized = false;
  char buffer[64];
  while (::read(readFd_, buffer, sizeof buffer) > 0) resized = true;
  return resized;
}

}  // namespace torve
