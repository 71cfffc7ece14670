/*
 * Closes a descriptor at most once, since either way of closing leaves -1 behind.
 */
#include "platform/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

#include "platform/runtime_error.h"

namespace torve {

void FileDescriptor::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

void FileDescriptor::CloseOrRaise() {
  // Cleared first, so the destructor cannot close it again after a raise.
  const int descriptor = std::exchange(descriptor_, -1);
  if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR) RaiseFromErrno(errno);
}

}  // namespace torve
