#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/runtime_error.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::TempDirectory;

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(ReplaceFile, KeepsThePermissionsOfTheFileItReplaces) {
  TempDirectory directory;
  const auto target = directory.Write("DEFAULT.DAT", "old");
  ::chmod(target.c_str(), 0640);
  DosFileSystem files(directory.path());
  files.ReplaceFile("default.dat", "new");
  EXPECT_EQ(directory.Read("DEFAULT.DAT"), "new");
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(ReplaceFile, LeavesAReadOnlyFileAsItWas) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempDirectory directory;
  const auto target = directory.Write("DEFAULT.DAT", "old");
  ::chmod(target.c_str(), 0444);
  DosFileSystem files(directory.path());
  try {
    files.ReplaceFile("DEFAULT.DAT", "new");
    FAIL() << "a read-only file was replaced";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorPermissionDenied);
  }
  EXPECT_EQ(directory.Read("DEFAULT.DAT"), "old");
}

namespace fs = std::filesystem;
using testing::ErrorNumberOf;

std::vector<std::string> EntriesOf(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The report and the table never write through a link planted at their name
// (it could lead to any file of the user's); a linked directory on the way is
// followed as before.
TEST(OutputFile, RefusesALinkAtItsOwnName) {
  TempDirectory directory;
  const fs::path victim = directory.Write("victim", "precious");
  fs::create_directory(directory.path() / "reports");
  fs::create_directory_symlink(directory.path() / "reports", directory.path() / "LINKED");
  DosFileSystem files(directory.path());
  for (const char* name : {"TEMP.PRN", "kw250"}) {
    fs::create_symlink(victim, directory.path() / name);
    EXPECT_EQ(ErrorNumberOf([&] { OutputFile file(files, name); }), kErrorPermissionDenied) << name;
    EXPECT_EQ(ErrorNumberOf([&] { files.WriteFile(name, "report"); }), kErrorPermissionDenied)
        << name;
  }
  EXPECT_EQ(directory.Read("victim"), "precious");
  files.WriteFile("LINKED\\TEMP.PRN", "report");
  EXPECT_EQ(directory.Read("reports/TEMP.PRN"), "report");
}

// A DEFAULT.DAT kept in another folder and reached through a link is updated where it lies; the
// link stays.
TEST(ReplaceFile, WritesThroughALinkedFile) {
  TempDirectory directory;
  fs::create_directory(directory.path() / "office");
  fs::create_directory(directory.path() / "work");
  directory.Write("office/DEFAULT.DAT", "old");
  fs::create_symlink("../office/DEFAULT.DAT", directory.path() / "work" / "DEFAULT.DAT");
  DosFileSystem files(directory.path() / "work");
  files.ReplaceFile("DEFAULT.DAT", "new");
  EXPECT_TRUE(fs::is_symlink(directory.path() / "work" / "DEFAULT.DAT"));
  EXPECT_EQ(directory.Read("office/DEFAULT.DAT"), "new");
  EXPECT_EQ(EntriesOf(directory.path() / "office"), std::vector<std::string>{"DEFAULT.DAT"});
  EXPECT_EQ(EntriesOf(directory.path() / "work"), std::vector<std::string>{"DEFAULT.DAT"});
}

// Where no new file can be made beside it, a writable DEFAULT.DAT is rewritten
// in place (a shorter text leaves nothing of the old one).
TEST(ReplaceFile, RewritesInPlaceInAReadOnlyFolder) {
  TempDirectory directory;
  const fs::path folder = directory.path() / "LOCKED";
  fs::create_directory(folder);
  directory.Write("LOCKED/DEFAULT.DAT", "the old and longer defaults");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  {
    std::ofstream probe(folder / "probe");
    if (probe) GTEST_SKIP() << "permissions are not enforced for this user";
  }
  DosFileSystem files(folder);
  files.ReplaceFile("DEFAULT.DAT", "new");
  EXPECT_EQ(directory.Read("LOCKED/DEFAULT.DAT"), "new");
  EXPECT_EQ(EntriesOf(folder), std::vector<std::string>{"DEFAULT.DAT"});
  EXPECT_EQ(ErrorNumberOf([&] { files.ReplaceFile("OTHER.DAT", "x"); }), kErrorPermissionDenied);
}

// Killed part-way through writing (here by the file-size signal), a save leaves
// the old DEFAULT.DAT and nothing else.
TEST(ReplaceFile, AKilledSaveLeavesNothingBehind) {
  GTEST_FLAG_SET(death_test_style, "fast");
  TempDirectory directory;
  directory.Write("DEFAULT.DAT", "the stored defaults");
  DosFileSystem files(directory.path());
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        files.ReplaceFile("DEFAULT.DAT", std::string(1 << 20, 'n'));
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(directory.Read("DEFAULT.DAT"), "the stored defaults");
  EXPECT_EQ(EntriesOf(directory.path()), std::vector<std::string>{"DEFAULT.DAT"});
}

// What killed saves left under a temporary name of our own goes at the next
// save once it is a minute old; anything else stays.
TEST(ReplaceFile, RemovesStaleTemporariesOfItsOwn) {
  TempDirectory directory;
  directory.Write("DEFAULT.DAT", "old");
  const auto age = [&](const char* name, time_t seconds) {
    const fs::path path = directory.Write(name, "left over");
    const timeval then[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ::utimes(path.c_str(), then);
  };
  age(".DEFAULT.DAT.123456.tmp", 3600);
  age(".DEFAULT.DAT.99.tmp", 61);
  age(".DEFAULT.DAT.777.tmp", 0);       // perhaps another program's save under way
  age(".DEFAULT.DAT.notes.tmp", 3600);  // not a name of ours
  age(".OTHER.DAT.123.tmp", 3600);
  DosFileSystem files(directory.path());
  files.ReplaceFile("DEFAULT.DAT", "new");
  EXPECT_EQ(EntriesOf(directory.path()),
            (std::vector<std::string>{".DEFAULT.DAT.777.tmp", ".DEFAULT.DAT.notes.tmp",
                                      ".OTHER.DAT.123.tmp", "DEFAULT.DAT"}));
  EXPECT_EQ(directory.Read("DEFAULT.DAT"), "new");
}

}  // namespace
}  // namespace torve

namespace torve {
namespace {

// A file up to the limit is read whole; one byte more is a damaged data file.
TEST(ReadFile, ReadsUpToTheSizeLimit) {
  TempDirectory directory;
  const std::string largest(DosFileSystem::kMaxReadFileBytes, 'x');
  directory.Write("LARGEST.DAT", largest);
  directory.Write("LARGER.DAT", largest + "x");
  DosFileSystem files(directory.path());
  EXPECT_EQ(files.ReadFile("LARGEST.DAT"), largest);
  try {
    files.ReadFile("LARGER.DAT");
    ADD_FAILURE() << "an oversized file was read";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorInputPastEnd);
  }
}

TEST(ReadFile, RefusesWhatIsNoPlainFile) {
  testing::TempDirectory directory;
  std::filesystem::create_directory(directory.path() / "SUB");
  ::mkfifo((directory.path() / "PIPE").c_str(), 0600);
  DosFileSystem files(directory.path());
  for (const char* name : {"SUB", "PIPE", "\\dev\\zero"}) {
    try {
      files.ReadFile(name);
      ADD_FAILURE() << name << " was read";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), kErrorPathFileAccess) << name;
    }
  }
}

}  // namespace
}  // namespace torve
