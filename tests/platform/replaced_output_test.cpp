/*
 * Drives ReplacedOutput against the real file system: ordinary files, a symbolic link, a FIFO and
 * two devices. For an ordinary file the order is any number of Write calls and then Commit, with
 * the old contents readable until then; destroying the object without Commit abandons the new
 * text. Most tests then compare the contents and the directory's list of names, so a temporary
 * file left beside the target fails them. Failures arrive as RuntimeError, whose number tells a
 * full disk from a timeout.
 */
#include "platform/replaced_output.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

namespace fs = std::filesystem;
using testing::TempDirectory;

// Sorted because directory_iterator promises no order, while callers compare with a literal list.
// Names starting with a dot are listed too, so a hidden leftover shows up.
std::vector<std::string> EntriesOf(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplacedOutput, TheTargetChangesOnlyOnCommit) {
  TempDirectory directory;
  const fs::path target = directory.Write("table.csv", "the old table\n");
  {
    ReplacedOutput output(target);
    output.Write("half of a new ");
    EXPECT_EQ(directory.Read("table.csv"), "the old table\n");
    output.Write("table\n");
    output.Commit();
  }
  EXPECT_EQ(directory.Read("table.csv"), "half of a new table\n");
  EXPECT_EQ(EntriesOf(directory.path()), std::vector<std::string>{"table.csv"});

  // Abandoned part way (an error, the input failing): the old file, nothing beside it.
  {
    ReplacedOutput output(target);
    output.Write("a new table cut");
  }
  EXPECT_EQ(directory.Read("table.csv"), "half of a new table\n");
  EXPECT_EQ(EntriesOf(directory.path()), std::vector<std::string>{"table.csv"});
}

// A link is kept and the file it leads to replaced, as DEFAULT.DAT's is.
TEST(ReplacedOutput, ALinkLeadsToTheFileReplaced) {
  TempDirectory directory;
  fs::create_directory(directory.path() / "reports");
  directory.Write("reports/report.pdf", "old");
  // The link's text is relative, so it resolves against the directory holding the link, not the
  // working directory of the test.
  fs::create_symlink("reports/report.pdf", directory.path() / "report.pdf");
  ReplacedOutput output(directory.path() / "report.pdf");
  output.Write("new");
  output.Commit();
  EXPECT_TRUE(fs::is_symlink(directory.path() / "report.pdf"));
  EXPECT_EQ(directory.Read("reports/report.pdf"), "new");
  EXPECT_EQ(EntriesOf(directory.path() / "reports"), std::vector<std::string>{"report.pdf"});
}

TEST(ReplacedOutput, ANewFileTakesTheUmaskAndAnOldOneKeepsItsMode) {
  TempDirectory directory;
  // The umask belongs to the whole process, so it is put back before the checks. A new file asks
  // for 0666, and 0666 without the bits of 027 is 0640.
  const mode_t old = ::umask(027);
  {
    ReplacedOutput output(directory.path() / "new.csv");
    output.Commit();
  }
  ::umask(old);
  struct stat info {};
  ASSERT_EQ(::stat((directory.path() / "new.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  const fs::path kept = directory.Write("kept.csv", "old");
  ::chmod(kept.c_str(), 0600);
  ReplacedOutput output(kept);
  output.Write("new");
  output.Commit();
  ASSERT_EQ(::stat(kept.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// Past the file size limit the write fails (the program ignores SIGXFSZ, as
// here) and the old file stays whole.
TEST(ReplacedOutput, AWriteThatFailsLeavesTheOldFileWhole) {
  TempDirectory directory;
  const fs::path target = directory.Write("big.csv", "the old rows\n");
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  // Only the soft limit drops, since an unprivileged process could not raise a lowered hard limit
  // again. The 4096 bytes written below cannot fit in 1024.
  limit.rlim_cur = 1024;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // Stays 0 if nothing is thrown, so the check after the limit and the signal action are restored
  // fails in that case too.
  int number = 0;
  try {
    ReplacedOutput output(target);
    output.Write(std::string(4096, 'x'));
    output.Commit();
  } catch (const RuntimeError& error) {
    number = error.number();
    EXPECT_EQ(error.file(), target.string());
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(number, kErrorDiskFull);
  EXPECT_EQ(directory.Read("big.csv"), "the old rows\n");
  EXPECT_EQ(EntriesOf(directory.path()), std::vector<std::string>{"big.csv"});
}

TEST(ReplacedOutput, AFifoIsWrittenItselfAndWaitedForOnlyAWhile) {
  TempDirectory directory;
  const fs::path fifo = directory.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // No reader: an error after the wait, not a hang.
  try {
    ReplacedOutput output(fifo, std::chrono::milliseconds(100));
    FAIL() << "opened without a reader";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorDeviceTimeout);
  }
  // A reader: the bytes arrive through the FIFO, which stays a FIFO.
  auto read = std::async(std::launch::async, [&fifo] {
    std::ifstream in(fifo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  });
  {
    ReplacedOutput output(fifo);
    output.Write("rows\n");
    output.Commit();
  }
  EXPECT_EQ(read.get(), "rows\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(EntriesOf(directory.path()), std::vector<std::string>{"pipe"});
}

TEST(ReplacedOutput, ADeviceIsWrittenItself) {
  {
    ReplacedOutput output("/dev/null");
    output.Write("nothing");
    output.Commit();
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  try {
    ReplacedOutput output("/dev/full");
    // Linux's /dev/full refuses every write with "no space left", and the error must come from
    // Write itself, before any Commit.
    output.Write("nothing");
    FAIL() << "a full device took the bytes";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorDiskFull);
  }
}

}  // namespace
}  // namespace torve
