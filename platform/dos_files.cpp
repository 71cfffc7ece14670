#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <random>

#include "platform/runtime_error.h"

namespace torve {

namespace fs = std::filesystem;

int ErrorNumberFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrorPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrorDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return kErrorBadFileName;
    case EIO:
      return kErrorDiskMediaError;
    case ENXIO:
    case ENODEV:
      return kErrorDeviceUnavailable;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyFiles;
    case ENOMEM:
      return kErrorOutOfMemory;
    case ETIMEDOUT:
    case EAGAIN:
      return kErrorDeviceTimeout;
    case EPIPE:  // the reader of a FIFO port went away
      return kErrorDeviceFault;
    default:
      return kErrorPathFileAccess;
  }
}

namespace {

[[noreturn]] void RaiseFromErrno(int error) {
  throw RuntimeError(ErrorNumberFromErrno(error));
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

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

// Raises 76 when a directory on the way to `path` does not exist, else 53.
[[noreturn]] void RaiseNotFound(const fs::path& path) {
  std::error_code error;
  const fs::path parent = path.parent_path();
  if (!parent.empty() && !fs::is_directory(parent, error)) throw RuntimeError(kErrorPathNotFound);
  throw RuntimeError(kErrorFileNotFound);
}

int OpenForWriting(const fs::path& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    if (errno == ENOENT) RaiseNotFound(path);
    RaiseFromErrno(errno);
  }
  return descriptor;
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

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || std::toupper(static_cast<unsigned char>(pattern[p])) ==
                                         std::toupper(static_cast<unsigned char>(name[n])))) {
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

std::string DosFileSystem::ReadFile(std::string_view dosName) const {
  const fs::path path = Resolve(dosName);
  // Non-blocking, so that a name leading to a FIFO cannot hang the open.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    if (errno == ENOENT) RaiseNotFound(path);
    RaiseFromErrno(errno);
  }
  // Data files are plain files; a device or a directory would never end or never begin.
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    throw RuntimeError(kErrorPathFileAccess);
  }
  std::string contents;
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(descriptor);
      RaiseFromErrno(error);
    }
    if (count == 0) break;
    contents.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(descriptor);
  return contents;
}

void DosFileSystem::WriteFile(std::string_view dosName, std::string_view contents) const {
  OutputFile file(*this, dosName);
  file.Write(contents);
  file.Close();
}

void DosFileSystem::ReplaceFile(std::string_view dosName, std::string_view contents) const {
  const fs::path target = Resolve(dosName);
  std::random_device random;
  std::string temporaryName = ".";
  temporaryName.append(target.filename().string());
  temporaryName.append(".");
  temporaryName.append(std::to_string(random()));
  temporaryName.append(".tmp");
  const fs::path temporary = target.parent_path() / temporaryName;
  // A file the user has made read-only stays so: replacing it would bypass that.
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && ::access(target.c_str(), W_OK) != 0) RaiseFromErrno(errno);
  try {
    OutputFile file(temporary);
    if (exists) ::chmod(temporary.c_str(), existing.st_mode & 07777);
    file.Write(contents);
    file.Sync();
    file.Close();
  } catch (const RuntimeError&) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    RaiseFromErrno(error);
  }
}

OutputFile::OutputFile(const DosFileSystem& files, std::string_view dosName)
    : descriptor_(OpenForWriting(files.Resolve(dosName))) {}

OutputFile::OutputFile(const fs::path& hostPath) : descriptor_(OpenForWriting(hostPath)) {}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void OutputFile::Write(std::string_view bytes) {
  if (descriptor_ < 0) throw RuntimeError(kErrorBadFileNameOrNumber);
  WriteAll(descriptor_, bytes);
}

void OutputFile::Sync() {
  if (descriptor_ >= 0 && ::fsync(descriptor_) != 0 && errno != EINVAL && errno != EROFS) {
    RaiseFromErrno(errno);
  }
}

void OutputFile::Close() {
  if (descriptor_ < 0) return;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) RaiseFromErrno(errno);
}

}  // namespace torve
