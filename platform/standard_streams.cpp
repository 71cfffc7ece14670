/*
 * Settles the process-wide state behind the standard streams: which descriptors are open, and what
 * the file-size signal does. Both set-up calls act on the whole process, not on one caller.
 */
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace torve {

namespace {

bool IsOpen(int descriptor) {
  return ::fcntl(descriptor, F_GETFD) != -1;
}

}  // namespace

void StandInForClosedStandardStreams() {
  struct StandIn {
    int descriptor;
    const char* device;
    int flags;
  };
  // Ascending order matters: with 0 and 1 both closed, the first open takes 0 and the second then
  // takes 1.
  constexpr StandIn kStandIns[] = {
      {STDIN_FILENO, "/dev/null", O_RDONLY},
      {STDOUT_FILENO, "/dev/full", O_WRONLY},
      {STDERR_FILENO, "/dev/full", O_WRONLY},
  };
  for (const StandIn& standIn : kStandIns) {
    if (IsOpen(standIn.descriptor)) continue;
    // The lowest free number is this one, the lower ones being open.
    const int opened = ::open(standIn.device, standIn.flags);
    if (opened >= 0 && opened != standIn.descriptor) {
      ::dup2(opened, standIn.descriptor);
      ::close(opened);
    }
  }
}

void FailWritesPastTheFileSizeLimit() {
  ::signal(SIGXFSZ, SIG_IGN);
}

bool StandardOutputIsTerminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace torve
