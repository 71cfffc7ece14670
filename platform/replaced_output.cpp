/*
 * Writes output to a path so that an ordinary file gets its new contents only when Commit
 * succeeds. The constructor picks the way: FIFOs and devices are written directly, anything else
 * but a directory through a replacement in the target's folder, which Commit renames over the
 * target. direct_, unnamed_ and temporary_ record that choice for Commit and the destructor.
 * Writes come before Commit, which closes the descriptor; without a Commit the destructor drops
 * the replacement, but bytes written directly stay.
 */
#include "platform/replaced_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/file_writing.h"
#include "platform/runtime_error.h"

namespace torve {

namespace fs = std::filesystem;
using namespace file_writing;

namespace {

constexpr auto kReaderPoll = std::chrono::milliseconds(20);

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int descriptor;
  do {
    descriptor = ::open(path, flags | O_CLOEXEC, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// A FIFO opened for writing once a reader has it open, within the wait.
int OpenFifo(const fs::path& path, std::chrono::milliseconds readerWait) {
  const auto deadline = std::chrono::steady_clock::now() + readerWait;
  for (;;) {
    // Non-blocking: without a reader the open fails at once (ENXIO).
    const int descriptor = OpenRetrying(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (descriptor >= 0) {
      // Only the open had to be non-blocking; with the flag cleared, a write to a full pipe waits
      // for the reader instead of failing with EAGAIN.
      const int flags = ::fcntl(descriptor, F_GETFL);
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
      return descriptor;
    }
    if (errno != ENXIO) RaiseFromErrno(errno);
    // Tested after an attempt, so even a wait of zero tries the open once.
    if (std::chrono::steady_clock::now() >= deadline) throw RuntimeError(kErrorDeviceTimeout);
    std::this_thread::sleep_for(kReaderPoll);
  }
}

// umask can only be read by setting it, hence the second call to put it back. A mask of 022 gives
// 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacedOutput::ReplacedOutput(fs::path path, std::chrono::milliseconds readerWait)
    : path_(std::move(path)) {
  try {
    struct stat info {};
    const bool exists = ::stat(path_.c_str(), &info) == 0;
    if (exists && S_ISFIFO(info.st_mode)) {
      file_.emplace(OpenFifo(path_, readerWait));
      direct_ = true;
    } else if (exists && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))) {
      const int descriptor = OpenRetrying(path_.c_str(), O_WRONLY);
      if (descriptor < 0) RaiseFromErrno(errno);
      file_.emplace(descriptor);
      direct_ = true;
    } else if (exists && S_ISDIR(info.st_mode)) {
      RaiseFromErrno(EISDIR);
    } else {
      target_ = FileBehind(path_);
      OpenReplacement();
    }
  } catch (const RuntimeError& error) {
    Raise(error);
  }
}

void ReplacedOutput::OpenReplacement() {
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  // A file the user has made read-only stays so: replacing it would bypass that.
  if (exists && ::access(target_.c_str(), W_OK) != 0) RaiseFromErrno(errno);
  const mode_t mode = exists ? existing.st_mode & 07777 : NewFileMode();
  RemoveStaleTemporaries(target_);
  const fs::path directory = DirectoryOf(target_);
  int descriptor = -1;
#ifdef O_TMPFILE
  descriptor = OpenRetrying(directory.c_str(), O_TMPFILE | O_WRONLY, mode);
  // On failure, as on a file system without O_TMPFILE, the named temporary below is used instead.
  unnamed_ = descriptor >= 0;
#endif
  if (descriptor < 0) {
    temporary_ = TemporaryNameBeside(target_);
    // O_EXCL makes the open fail if the name is already taken, rather than write into a file that
    // is not ours.
    descriptor = OpenRetrying(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (descriptor < 0 && IsPermissionError(errno) && exists) {
      // The folder takes no new file: the file itself, written where it stands.
      temporary_.clear();
      // O_TRUNC empties the old file at once, so here the former contents do not survive an output
      // that is never committed.
      descriptor = OpenRetrying(target_.c_str(), O_WRONLY | O_TRUNC);
      direct_ = true;
    } else if (descriptor < 0) {
      temporary_.clear();
    }
  }
  if (descriptor < 0) {
    if (errno == ENOENT) RaiseNotFound(target_);
    RaiseFromErrno(errno);
  }
  file_.emplace(descriptor);
  // The mode given to open is reduced by the umask; this restores it in full, so a replaced 0664
  // file does not become 0644.
  if (!direct_) ::fchmod(file_->get(), mode);
}

ReplacedOutput::~ReplacedOutput() {
  if (committed_) return;
  // Closing is enough for an unnamed file, which vanishes with its last descriptor; a named one
  // must be unlinked as well.
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void ReplacedOutput::Write(std::string_view bytes) {
  try {
    WriteAll(file_->get(), bytes);
  } catch (const RuntimeError& error) {
    Raise(error);
  }
}

void ReplacedOutput::Commit() {
  try {
    if (direct_) {
      file_->CloseOrRaise();
      committed_ = true;
      return;
    }
    // Synced before the rename, so that the target's name does not come to stand for data not yet
    // on disk.
    SyncOrRaise(file_->get());
    if (unnamed_) {
      temporary_ = TemporaryNameBeside(target_);
      const std::string self = "/proc/self/fd/" + std::to_string(file_->get());
      // linkat cannot replace an existing name, so the file first gets a temporary one for the
      // rename below. It must happen before the close, since the /proc path leads through the open
      // descriptor.
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        // Saved before clear, as later calls may change errno.
        const int error = errno;
        temporary_.clear();
        RaiseFromErrno(error);
      }
    }
    file_->CloseOrRaise();
    int renamed;
    do {
      renamed = ::rename(temporary_.c_str(), target_.c_str());
    } while (renamed != 0 && errno == EINTR);
    // temporary_ is still set here, so the destructor removes the file that could not be moved.
    if (renamed != 0) RaiseFromErrno(errno);
    committed_ = true;
  } catch (const RuntimeError& error) {
    Raise(error);
  }
}

// Names the path the caller gave, made absolute, rather than the target or temporary behind it.
void ReplacedOutput::Raise(const RuntimeError& error) const {
  throw error.WithFile(fs::absolute(path_).lexically_normal().string());
}

}  // namespace torve
