#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_descriptor.h"

namespace torve {

// DOS-style files in one working directory. Names are DOS names: "\" (or "/")
// separates directories, every component is looked up without regard to case
// (an exact match first), and a drive letter has no meaning here. Every failure
// is raised as the RuntimeError of its error number.
class DosFileSystem {
 public:
  explicit DosFileSystem(std::filesystem::path directory = ".");

  const std::filesystem::path& directory() const { return directory_; }

  // The host path a DOS name stands for. A name with a drive letter raises 76
  // (path not found); an empty or malformed name raises 64.
  std::filesystem::path Resolve(std::string_view dosName) const;
  // The full path a DOS name stands for, as messages name it.
  std::string FullPath(std::string_view dosName) const;
  // The full path of the directory itself.
  std::string FullDirectory() const;

  // Names of the regular files (hidden and read-only ones included, never
  // directories) matching a pattern with "*" and "?", compared without regard
  // to case, in directory order. The pattern may name a directory first.
  // Never raises: a directory that cannot be read yields no names.
  std::vector<std::string> FindMatchingFiles(std::string_view pattern) const;

  // Why the directory itself cannot be listed (the system's text), or "".
  std::string ListingProblem() const;

  // No data file or DEFAULT.DAT comes near this size; a larger one is damaged.
  static constexpr std::size_t kMaxReadFileBytes = 1 << 20;

  // The whole contents of an existing plain file. One over kMaxReadFileBytes
  // raises 62 (a damaged data file) at once, unread. Its errors name the file.
  std::string ReadFile(std::string_view dosName) const;
  // Creates or empties the file and writes the contents (as OutputFile).
  void WriteFile(std::string_view dosName, std::string_view contents) const;
  // Writes a temporary file beside the target and renames it over the target,
  // so that a failed write leaves the old file as it was. The temporary file
  // has no name until it is complete where the file system allows (else
  // ".NAME.<n>.tmp", and those a killed save left are removed a minute later
  // by the next save). A target that is a symbolic link is replaced where the
  // link leads. Where the folder takes no new file, an existing writable
  // target is rewritten in place, then synced.
  void ReplaceFile(std::string_view dosName, std::string_view contents) const;

 private:
  std::filesystem::path directory_;
};

// A file opened for writing from start to end; closed by its destructor.
class OutputFile {
 public:
  // Creates or empties the file of a DOS name. A symbolic link at the name
  // itself is refused with 70 (permission denied): in a shared folder it could
  // lead to any file of the user's.
  OutputFile(const DosFileSystem& files, std::string_view dosName);
  // Opens a host path directly, links followed (a device or a file named by a setting).
  explicit OutputFile(const std::filesystem::path& hostPath);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  // Forces the written bytes to the disk.
  void Sync();
  // Flushes and closes, raising the error of a write that failed late.
  void Close();

 private:
  FileDescriptor descriptor_;
};

// Case-insensitive DOS wildcard match of one name ("*" any run, "?" one character).
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace torve
