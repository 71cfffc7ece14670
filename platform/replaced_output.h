#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/runtime_error.h"

namespace torve {

// An output file named on the command line, written whole or not at all. Any
// name but a FIFO or a device gets a temporary file beside the file it stands
// for (beside a symbolic link's target), renamed over it by Commit only when
// complete: a full disk, a kill or a file size limit leaves the old file whole
// and nothing partial under its name. The temporary file has no name at all
// until it is complete where the file system allows. A FIFO or a device is
// written itself, its reader seeing the bytes as they come; a FIFO that no
// reader opens within readerWait is an error (24, device timeout). Where the
// folder takes no new file, an existing writable file is written in place.
// Errors are run-time errors naming the output.
class ReplacedOutput {
 public:
  static constexpr std::chrono::milliseconds kReaderWait{5000};

  explicit ReplacedOutput(std::filesystem::path path,
                          std::chrono::milliseconds readerWait = kReaderWait);
  // Without Commit, the replacement is removed and the old file stays.
  ~ReplacedOutput();
  ReplacedOutput(const ReplacedOutput&) = delete;
  ReplacedOutput& operator=(const ReplacedOutput&) = delete;

  void Write(std::string_view bytes);
  // Syncs the replacement and renames it over the target (a FIFO or a
  // device: closes it), raising the error of any step.
  void Commit();

 private:
  void OpenReplacement();
  [[noreturn]] void Raise(const RuntimeError& error) const;

  std::filesystem::path path_;    // as named, for messages
  std::filesystem::path target_;  // the file renamed over
  std::filesystem::path temporary_;
  std::optional<FileDescriptor> file_;
  bool direct_ = false;   // written where it stands
  bool unnamed_ = false;  // a file without a name until Commit
  bool committed_ = false;
};

}  // namespace torve
