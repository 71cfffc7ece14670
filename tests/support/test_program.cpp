/*
 * Gives tests a program that runs in its own directory on disk, takes its keys from a script and
 * can be checked by the screen it draws. TestProgram ties these together: the directory is made
 * first, the platform is set up on it, and the script is queued last. For the checks, SeenRow
 * turns screen bytes into UTF-8, FullRow pads the expected text to the same width, and
 * ExpectScreen compares the two row by row. The scoped classes undo in their destructors what
 * their constructors changed, so one test's limits and files don't reach the next.
 */
#include "tests/support/test_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/runtime_error.h"

namespace torve::testing {

namespace fs = std::filesystem;

// An exception of another type is not caught here and goes on to the caller.
int ErrorNumberOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RuntimeError& error) {
    return error.number();
  }
  return 0;
}

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes) {
  ::getrlimit(RLIMIT_FSIZE, &before_);
  // The default action of SIGXFSZ ends the process, which would take the whole test run with it.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before_;
  // The soft limit alone is lowered. The hard limit stays, so the destructor may raise the soft
  // one again without privileges.
  limited.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("no file-size limit");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &before_);
  // The handler comes back after the limit, so no write can meet the low limit with the old action
  // in force.
  std::signal(SIGXFSZ, previousHandler_);
}

TempDirectory::TempDirectory() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("torve-test-" + std::to_string(random()));
    // False means the name is already taken. Then another number is tried, so the destructor
    // removes a directory that this object made itself.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

TempDirectory::~TempDirectory() {
  std::error_code error;
  // A test may leave the directory without write permission, and its entries could then not be
  // removed. The error_code overloads keep a failure from throwing out of the destructor.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

fs::path TempDirectory::Write(const std::string& name, std::string_view contents) const {
  const fs::path file = path_ / name;
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!stream) throw std::runtime_error("cannot write " + file.string());
  return file;
}

std::string FileContents(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

std::string TempDirectory::Read(const std::string& name) const {
  return FileContents(path_ / name);
}

void TempDirectory::CopySampleData() const {
  for (const auto& entry : fs::directory_iterator(fs::path(TORVE_SOURCE_DIR) / "data")) {
    if (entry.is_regular_file() && entry.path().filename() != "README.md") {
      fs::copy_file(entry.path(), path_ / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    }
  }
}

// Bases are built in the order they are declared, so the directory already exists when its path is
// passed on.
TestProgram::TestProgram(std::string_view script) : ScriptedPlatform(directory.path()) {
  keyboard.Append(script);
}

std::string SeenRow(const VideoMemory& video, int row) {
  return Cp437ToUtf8(video.RowText(row));
}

std::string FullRow(std::string_view utf8) {
  std::size_t characters = 0;
  for (const char byte : utf8) {
    // Bytes of the form 10xxxxxx continue a character and aren't counted: "│ab" is 5 bytes but 3
    // characters, so it gets 77 blanks. A text over 80 characters stays uncut and fails the
    // comparison.
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
  }
  std::string row(utf8);
  if (characters < kScreenColumns) row.append(kScreenColumns - characters, ' ');
  return row;
}

void ExpectScreen(const VideoMemory& video, const char* const (&expected)[25]) {
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(SeenRow(video, row), FullRow(expected[row - 1])) << "row " << row;
  }
}

std::string Put(std::string row, int column, std::string_view text) {
  // Counts bytes, not characters: Put("abcdef", 3, "XY") gives "abXYef". A text running past the
  // end lengthens the row.
  return row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

std::string Padded(std::string_view text, std::size_t length) {
  std::string result(text.substr(0, std::min(text.size(), length)));
  result.resize(length, ' ');
  return result;
}

}  // namespace torve::testing
