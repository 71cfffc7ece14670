/*
 * Turns SIGTSTP and SIGCONT into bytes on a pipe, so they can be waited for like other input. The
 * constructor installs a handler that writes the bytes, Consume drains them into flags, and
 * StopProcess performs the real stop. The SIGCONT handler stays in place meanwhile, so a later
 * Consume reports the continuation.
 */
#include "platform/job_control_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace torve {

namespace {

constexpr char kStopByte = 'S';
constexpr char kContinueByte = 'C';

// Reached from the signal handler, hence static.
struct JobState {
  int writeFd = -1;
  struct sigaction previousStop {};
  struct sigaction previousContinue {};
};

JobState& State() {
  static JobState state;
  return state;
}

void NoteSignal(int signalNumber) {
  const int savedErrno = errno;
  const char byte = signalNumber == SIGTSTP ? kStopByte : kContinueByte;
  // A full pipe holds enough of both already.
  [[maybe_unused]] const ssize_t written = ::write(State().writeFd, &byte, 1);
  errno = savedErrno;
}

void CatchStop() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, nullptr);
}

}  // namespace

JobControlSignals::JobControlSignals() {
  JobState& state = State();
  if (state.writeFd >= 0) throw std::logic_error("job control is already watched");
  int fds[2];
  // Non-blocking, so a full pipe cannot hang the handler and an empty one ends the loop in
  // Consume.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  readFd_ = fds[0];
  writeFd_ = fds[1];
  // Set before the handlers go in; the destructor restores the old ones before clearing it.
  state.writeFd = writeFd_;
  ::sigaction(SIGTSTP, nullptr, &state.previousStop);
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGCONT, &action, &state.previousContinue);
  // A SIGTSTP ignored when the program started stays ignored: no stop is wanted.
  if (state.previousStop.sa_handler != SIG_IGN) CatchStop();
}

JobControlSignals::~JobControlSignals() {
  JobState& state = State();
  ::sigaction(SIGTSTP, &state.previousStop, nullptr);
  ::sigaction(SIGCONT, &state.previousContinue, nullptr);
  state.writeFd = -1;
  ::close(readFd_);
  ::close(writeFd_);
}

JobControlSignals::Pending JobControlSignals::Consume() {
  Pending pending;
  char buffer[64];
  ssize_t count = 0;
  while ((count = ::read(readFd_, buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      // Repeats merge and order is lost: S, C, S just sets both flags.
      if (buffer[i] == kStopByte) pending.stop = true;
      if (buffer[i] == kContinueByte) pending.continued = true;
    }
  }
  return pending;
}

void JobControlSignals::StopProcess() {
  if (State().previousStop.sa_handler == SIG_IGN) return;
  // With NoteSignal installed, raise would only write another byte; the default action is what
  // stops the process.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(SIGTSTP, &standard, nullptr);
  // A blocked SIGTSTP would stay pending and raise would return without stopping.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t before;
  ::sigprocmask(SIG_UNBLOCK, &stop, &before);
  // Stopped here until SIGCONT.
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  CatchStop();
}

}  // namespace torve
