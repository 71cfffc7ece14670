#pragma once

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/scripted_platform.h"
#include "state/program.h"

namespace torve::testing {

// The number of the RuntimeError an operation raises, 0 when it raises none.
int ErrorNumberOf(const std::function<void()>& operation);

// While it lives, a file may grow to `bytes` only; a write past that fails
// with EFBIG (SIGXFSZ ignored), as on a full disk.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

// A file's bytes; raises std::runtime_error when it cannot be read.
std::string FileContents(const std::filesystem::path& path);

// A fresh temporary directory, removed with the object.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file (bytes as given) and returns its path.
  std::filesystem::path Write(const std::string& name, std::string_view contents) const;
  std::string Read(const std::string& name) const;
  // Copies every file of the sample family in data/ into this directory.
  void CopySampleData() const;

 private:
  std::filesystem::path path_;
};

// The directory comes first, so that it outlives the files kept on it.
struct OwnTempDirectory {
  TempDirectory directory;
};

// A whole program on the scripted platform, working in its own directory.
struct TestProgram : OwnTempDirectory, ScriptedPlatform {
  explicit TestProgram(std::string_view script = "");

  // Text of a screen row (80 CP437 bytes) and its attribute bytes.
  std::string Row(int row) const { return video.RowText(row); }
  std::string Attributes(int row) const { return video.RowAttributes(row); }
  // Characters of a row from a column on.
  std::string Text(int row, int column, int length) const {
    return video.RowText(row).substr(column - 1, length);
  }
  void Keys(std::string_view script) { keyboard.Append(script); }
  // Runs an operation until it returns or the script is spent; true when it returned.
  template <typename Operation>
  bool Run(Operation&& operation) {
    try {
      operation();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  Program program{services()};
};

// A screen row as a user sees it: its code-page 437 bytes in UTF-8.
std::string SeenRow(const VideoMemory& video, int row);
// A UTF-8 text filled up with blanks to the 80 characters of a row.
std::string FullRow(std::string_view utf8);
// Rows 1 to 25 against the texts a user sees, box drawing and all.
void ExpectScreen(const VideoMemory& video, const char* const (&expected)[25]);

// The row with the text put in from a column on (columns counted from 1).
std::string Put(std::string row, int column, std::string_view text);

// Pads or cuts a text to the given length with blanks.
std::string Padded(std::string_view text, std::size_t length);

}  // namespace torve::testing
