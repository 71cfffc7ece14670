#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/ascii_text.h"
#include "platform/file_writing.h"
#include "platform/runtime_error.h"

namespace torve {

namespace fs = std::filesystem;
using namespace file_writing;

namespace {

// The entry of `directory` named `name` regardless of case, exact match first.
std::string FindEntry(const fs::path& directory, const std::string& name) {
  std::error_code error;
  if (fs::exists(directory / name, error)) return name;
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return name;
  std::string found = name;
  while (const dirent* entry = readdir(stream)) {
    if (EqualIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(stream);
  return found;
}

std::vector<std::string> SplitComponents(std::string_view name) {
  std::vector<std::string> parts;
  std::string current;
  for (const char c : name) {
    if (c == '\\' || c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

bool IsRegularFile(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Creates or empties a file. A symbolic link at the name itself is refused
// (70): in a shared folder it could point at any file the user may write.
int OpenForWriting(const fs::path& path, int extraFlags = O_NOFOLLOW) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | extraFlags, 0644);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    if (errno == ENOENT) RaiseNotFound(path);
    if (errno == ELOOP) throw RuntimeError(kErrorPermissionDenied);
    RaiseFromErrno(errno);
  }
  return descriptor;
}

// Thrown when the folder takes no new file, so that no temporary one can be made.
struct NoRoomForATemporary {};

// The contents in an open file, with the given permissions, on the disk.
void FillFile(int descriptor, std::string_view contents, mode_t mode) {
  ::fchmod(descriptor, mode);
  WriteAll(descriptor, contents);
  SyncOrRaise(descriptor);
}

// Closes the complete temporary file and renames it over the target; the
// temporary name is removed when that fails.
void CloseAndRename(FileDescriptor& file, const fs::path& temporary, const fs::path& target) {
  try {
    file.CloseOrRaise();
    int renamed;
    do {
      renamed = ::rename(temporary.c_str(), target.c_str());
    } while (renamed != 0 && errno == EINTR);
    if (renamed != 0) RaiseFromErrno(errno);
  } catch (const RuntimeError&) {
    ::unlink(temporary.c_str());
    throw;
  }
}

// The replacement written into a file that has no name until it is complete
// (O_TMPFILE), so that a save killed part-way leaves nothing behind. False
// where the file system or the system cannot do that.
bool ReplaceThroughAnUnnamedFile(const fs::path& directory, const fs::path& temporary,
                                 const fs::path& target, std::string_view contents, mode_t mode) {
#ifdef O_TMPFILE
  const int opened = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (opened < 0) {
    if (IsPermissionError(errno)) throw NoRoomForATemporary{};
    return false;
  }
  FileDescriptor file(opened);
  FillFile(file.get(), contents, mode);
  const std::string self = "/proc/self/fd/" + std::to_string(file.get());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    return false;
  }
  CloseAndRename(file, temporary, target);
  return true;
#else
  (void)directory, (void)temporary, (void)target, (void)contents, (void)mode;
  return false;
#endif
}

// The replacement written under a temporary name beside the target, then
// renamed over it.
void ReplaceThroughATemporary(const fs::path& target, std::string_view contents, mode_t mode) {
  const fs::path directory = DirectoryOf(target);
  const fs::path temporary = TemporaryNameBeside(target);
  if (ReplaceThroughAnUnnamedFile(directory, temporary, target, contents, mode)) return;
  const int opened =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (opened < 0) {
    if (IsPermissionError(errno)) throw NoRoomForATemporary{};
    if (errno == ENOENT) RaiseNotFound(target);
    RaiseFromErrno(errno);
  }
  FileDescriptor file(opened);
  try {
    FillFile(file.get(), contents, mode);
  } catch (const RuntimeError&) {
    ::unlink(temporary.c_str());
    throw;
  }
  CloseAndRename(file, temporary, target);
}

// For a folder that takes no new file: the existing file rewritten where it
// stands, flushed and synced.
void RewriteInPlace(const fs::path& target, std::string_view contents) {
  const int opened = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (opened < 0) RaiseFromErrno(errno);
  FileDescriptor file(opened);
  WriteAll(file.get(), contents);
  if (::ftruncate(file.get(), static_cast<off_t>(contents.size())) != 0) RaiseFromErrno(errno);
  SyncOrRaise(file.get());
  file.CloseOrRaise();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || UpperCaseLetter(pattern[p]) == UpperCaseLetter(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

DosFileSystem::DosFileSystem(fs::path directory) : directory_(std::move(directory)) {}

fs::path DosFileSystem::Resolve(std::string_view dosName) const {
  if (dosName.size() >= 2 && dosName[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(dosName[0]))) {
    throw RuntimeError(kErrorPathNotFound);
  }
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos ||
      dosName.find(':') != std::string_view::npos) {
    throw RuntimeError(kErrorBadFileName);
  }
  std::vector<std::string> parts = SplitComponents(dosName);
  fs::path path = directory_;
  std::size_t first = 0;
  if (parts.front().empty()) {  // "\NAME": from the root
    path = "/";
    first = 1;
  }
  if (parts.back().empty()) throw RuntimeError(kErrorBadFileName);
  for (std::size_t i = first; i < parts.size(); ++i) {
    if (parts[i].empty() || parts[i] == ".") continue;
    if (parts[i] == "..") {
      path /= "..";
      continue;
    }
    path /= FindEntry(path, parts[i]);
  }
  return path;
}

std::vector<std::string> DosFileSystem::FindMatchingFiles(std::string_view pattern) const {
  std::vector<std::string> names;
  fs::path directory = directory_;
  std::string namePattern(pattern);
  const std::size_t separator = namePattern.find_last_of("\\/");
  try {
    if (separator != std::string::npos) {
      const std::string directoryName = namePattern.substr(0, separator);
      directory = directoryName.empty() ? fs::path("/") : Resolve(directoryName);
      namePattern = namePattern.substr(separator + 1);
    }
  } catch (const RuntimeError&) {
    return names;
  }
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return names;
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (MatchesWildcard(namePattern, name) && IsRegularFile(directory / name))
      names.push_back(name);
  }
  closedir(stream);
  return names;
}

std::string DosFileSystem::ListingProblem() const {
  DIR* stream = opendir(directory_.c_str());
  if (stream == nullptr) return std::strerror(errno);
  closedir(stream);
  return {};
}

namespace {

// The contents of the plain file at a resolved path.
std::string ReadPlainFile(const fs::path& path) {
  // Non-blocking, so that a name leading to a FIFO cannot hang the open.
  const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (opened < 0) {
    if (errno == ENOENT) RaiseNotFound(path);
    RaiseFromErrno(errno);
  }
  FileDescriptor file(opened);
  // Data files are plain files; a device or a directory would never end or never begin.
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    throw RuntimeError(kErrorPathFileAccess);
  }
  if (info.st_size > static_cast<off_t>(DosFileSystem::kMaxReadFileBytes))
    throw RuntimeError(kErrorInputPastEnd);
  // Sized once from the file; a file that grows meanwhile is read as far as it was.
  std::string contents(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  while (filled < contents.size()) {
    const ssize_t count = ::read(file.get(), contents.data() + filled, contents.size() - filled);
    if (count < 0) {
      if (errno == EINTR) continue;
      RaiseFromErrno(errno);
    }
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  contents.resize(filled);
  return contents;
}

// The absolute, normalised path, without the trailing "/" that "." leaves.
std::string FullText(const fs::path& path) {
  std::string full = fs::absolute(path).lexically_normal().string();
  if (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

}  // namespace

std::string DosFileSystem::FullPath(std::string_view dosName) const {
  return FullText(Resolve(dosName));
}

std::string DosFileSystem::FullDirectory() const {
  return FullText(directory_);
}

std::string DosFileSystem::ReadFile(std::string_view dosName) const {
  const fs::path path = Resolve(dosName);
  try {
    return ReadPlainFile(path);
  } catch (const RuntimeError& error) {
    throw error.WithFile(FullText(path));
  }
}

void DosFileSystem::WriteFile(std::string_view dosName, std::string_view contents) const {
  OutputFile file(*this, dosName);
  file.Write(contents);
  file.Close();
}

void DosFileSystem::ReplaceFile(std::string_view dosName, std::string_view contents) const {
  const fs::path target = FileBehind(Resolve(dosName));
  // A file the user has made read-only stays so: replacing it would bypass that.
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && ::access(target.c_str(), W_OK) != 0) RaiseFromErrno(errno);
  RemoveStaleTemporaries(target);
  try {
    ReplaceThroughATemporary(target, contents, exists ? existing.st_mode & 07777 : 0644);
  } catch (const NoRoomForATemporary&) {
    if (!exists) throw RuntimeError(kErrorPermissionDenied);
    RewriteInPlace(target, contents);
  }
}

OutputFile::OutputFile(const DosFileSystem& files, std::string_view dosName)
    : descriptor_(OpenForWriting(files.Resolve(dosName))) {}

OutputFile::OutputFile(const fs::path& hostPath) : descriptor_(OpenForWriting(hostPath, 0)) {}

void OutputFile::Write(std::string_view bytes) {
  if (!descriptor_.open()) throw RuntimeError(kErrorBadFileNameOrNumber);
  WriteAll(descriptor_.get(), bytes);
}

void OutputFile::Sync() {
  if (descriptor_.open()) SyncOrRaise(descriptor_.get());
}

void OutputFile::Close() {
  descriptor_.CloseOrRaise();
}

}  // namespace torve
