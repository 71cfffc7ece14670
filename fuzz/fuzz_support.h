// What the fuzz targets share: a whole program on the scripted platform (as
// the unit tests build it, without GoogleTest) and a scratch directory that
// lives as long as the fuzzing process.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/scripted_platform.h"
#include "state/program.h"

namespace torve::fuzzing {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// A directory of its own for this process, emptied before each input and
// removed when the process ends normally.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torve-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void Empty() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::filesystem::remove_all(entry.path());
    }
  }
  void Write(const std::string& name, std::string_view contents) const {
    std::ofstream stream(path_ / name, std::ios::binary | std::ios::trunc);
    stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    Require(static_cast<bool>(stream));
  }

 private:
  std::filesystem::path path_;
};

// The one scratch directory of the process.
inline const ScratchDirectory& Scratch() {
  static const ScratchDirectory directory;
  return directory;
}

// A program on the scripted terminal, its files in the given directory.
struct FuzzProgram : ScriptedPlatform {
  explicit FuzzProgram(const std::filesystem::path& directory = ".")
      : ScriptedPlatform(directory) {}

  Program program{services()};
};

}  // namespace torve::fuzzing
