#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace
}  // namespace torve

namespace torve {
namespace {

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
