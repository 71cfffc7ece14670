/*
 * Supplies the steps for replacing a file through a temporary neighbour: follow a link to the real
 * target, pick a numbered name beside it, write the bytes in full and force them to disk. Creation
 * and cleanup share one naming scheme, so a later sweep recognises leftovers by name, owner and
 * age. Failed writes raise an error, while the sweep skips what it cannot open or inspect.
 */
#include "platform/file_writing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <random>

#include "platform/runtime_error.h"

namespace torve::file_writing {

namespace fs = std::filesystem;

namespace {

std::string TemporaryPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".";
}
constexpr std::string_view kTemporarySuffix = ".tmp";
// A temporary file untouched for this long belongs to a write that was killed.
constexpr auto kStaleAfter = std::chrono::minutes(1);

bool IsOwnTemporaryName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(kTemporarySuffix)) return false;
  name.remove_prefix(prefix.size());
  name.remove_suffix(kTemporarySuffix.size());
  // Digits alone qualify: for target A, .A.12.tmp leaves 12, but .A.B.12.tmp leaves B.12 and
  // belongs to target A.B.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

}  // namespace

void RaiseNotFound(const fs::path& path) {
  std::error_code error;
  const fs::path parent = path.parent_path();
  // The error_code overload keeps a failed lookup from throwing filesystem_error here; a bare name
  // has no parent to test.
  if (!parent.empty() && !fs::is_directory(parent, error)) throw RuntimeError(kErrorPathNotFound);
  throw RuntimeError(kErrorFileNotFound);
}

void WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseFromErrno(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SyncOrRaise(int descriptor) {
  int result;
  do {
    result = ::fsync(descriptor);
  } while (result != 0 && errno == EINTR);
  if (result != 0 && errno != EINVAL && errno != EROFS) RaiseFromErrno(errno);
}

fs::path FileBehind(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::error_code error;
  const fs::path target = fs::canonical(path, error);
  // A dangling or circular link cannot be resolved, so the link's own path comes back.
  return error ? path : target;
}

fs::path DirectoryOf(const fs::path& path) {
  return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

fs::path TemporaryNameBeside(const fs::path& target) {
  std::random_device random;
  return DirectoryOf(target) /
         (TemporaryPrefix(target) + std::to_string(random()) + std::string(kTemporarySuffix));
}

void RemoveStaleTemporaries(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const fs::path directory = DirectoryOf(target);
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = readdir(stream)) {
    if (!IsOwnTemporaryName(entry->d_name, prefix)) continue;
    const fs::path path = directory / entry->d_name;
    struct stat info {};
    // lstat judges the entry itself, so a symbolic link with a matching name is left alone.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
      continue;
    }
    const auto written = std::chrono::system_clock::from_time_t(info.st_mtime);
    // An age of 59 seconds is kept, 60 goes; a time in the future gives a negative age and stays.
    if (now - written >= kStaleAfter) ::unlink(path.c_str());
  }
  closedir(stream);
}

bool IsPermissionError(int error) {
  return error == EACCES || error == EPERM;
}

}  // namespace torve::file_writing
