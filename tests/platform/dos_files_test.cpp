/*
 * Exercises DOS-style file access on the host's file system inside temporary directories. Names
 * are matched without regard to case and with either slash, contents pass through byte for byte,
 * and failures arrive as run-time error numbers. WriteFile empties and rewrites a file,
 * ReplaceFile keeps the old contents unless the new ones were written completely, and OutputFile
 * writes piece by piece until it is closed. Several tests depend on a host that tells upper from
 * lower case and enforces permissions and file size limits.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/runtime_error.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

namespace fs = std::filesystem;
using testing::ErrorNumberOf;
using testing::ScopedFileSizeLimit;
using testing::TempDirectory;

// Directory listings come in no fixed order, so both sides of a comparison are sorted. Sorting is
// by byte value, which puts capitals before small letters.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Lists what is really in the directory, so a second spelling of a file or a leftover temporary
// file shows up.
std::vector<std::string> EntriesOf(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return Sorted(names);
}

TEST(DosFilesTest, NamesAreFoundWithoutRegardToCaseExactMatchFirst) {
  TempDirectory directory;
  directory.Write("DEFAULT.DAT", "defaults");
  // Two files whose names differ in case alone: each must be found by its exact spelling before
  // case is ignored.
  directory.Write("Fil1.dat", "mixed");
  directory.Write("FIL1.DAT", "upper");
  fs::create_directory(directory.path() / "Rates");
  directory.Write("Rates/Zr1.Dat", "in a directory");
  DosFileSystem files(directory.path());
  EXPECT_EQ(files.ReadFile("default.dat"), "defaults");
  EXPECT_EQ(files.ReadFile("DeFaUlT.DaT"), "defaults");
  EXPECT_EQ(files.ReadFile("Fil1.dat"), "mixed");
  EXPECT_EQ(files.ReadFile("FIL1.DAT"), "upper");
  EXPECT_EQ(files.ReadFile("RATES\\ZR1.DAT"), "in a directory");
  EXPECT_EQ(files.ReadFile("rates/zr1.dat"), "in a directory");
}

TEST(DosFilesTest, BytesAreKeptAsWritten) {
  TempDirectory directory;
  DosFileSystem files(directory.path());
  // The length of 18 covers the closing 0x1A, the DOS end-of-file mark. Neither it nor the CR LF
  // pairs may be dropped or translated.
  const std::string contents = std::string("line 1\r\nline \x9B\xC4\r\n\x1A", 18);
  files.WriteFile("OUT.PRN", contents);
  EXPECT_EQ(directory.Read("OUT.PRN"), contents);
  EXPECT_EQ(files.ReadFile("out.prn"), contents);
  files.WriteFile("out.prn", "shorter");  // the same file, emptied first
  // Writing under another spelling must reuse the existing file; a second entry here would mean
  // that a new one had been created.
  EXPECT_EQ(EntriesOf(directory.path()), std::vector<std::string>{"OUT.PRN"});
  EXPECT_EQ(directory.Read("OUT.PRN"), "shorter");
}

TEST(DosFilesTest, WildcardSearchFindsFilesOnly) {
  TempDirectory directory;
  // The last names are near misses: FIL1.DAT.BAK goes on after the pattern, XFIL1.DAT starts
  // before it, and .HIDDEN.DAT begins with a dot but still counts for *.DAT.
  for (const char* name : {"FIL1.DAT", "fil2.dat", "FilX.Dat", "FIL10.DAT", "OTHER.DAT",
                           "FIL1.DAT.BAK", "XFIL1.DAT", ".HIDDEN.DAT"}) {
    directory.Write(name, "x");
  }
  // Fits FIL*.DAT by name, but directories are left out of the result.
  fs::create_directory(directory.path() / "FILES.DAT");
  directory.Write("READONLY.DAT", "x");
  fs::permissions(directory.path() / "READONLY.DAT", fs::perms::owner_read | fs::perms::group_read);
  DosFileSystem files(directory.path());

  // Names come back in the spelling they have on disk, not in that of the pattern.
  EXPECT_EQ(Sorted(files.FindMatchingFiles("FIL*.DAT")),
            (std::vector<std::string>{"FIL1.DAT", "FIL10.DAT", "FilX.Dat", "fil2.dat"}));
  // A question mark stands for exactly one character, so FIL10.DAT drops out.
  EXPECT_EQ(Sorted(files.FindMatchingFiles("fil?.dat")),
            (std::vector<std::string>{"FIL1.DAT", "FilX.Dat", "fil2.dat"}));
  EXPECT_EQ(Sorted(files.FindMatchingFiles("*.DAT")),
            (std::vector<std::string>{".HIDDEN.DAT", "FIL1.DAT", "FIL10.DAT", "FilX.Dat",
                                      "OTHER.DAT", "READONLY.DAT", "XFIL1.DAT", "fil2.dat"}));
  EXPECT_EQ(files.FindMatchingFiles("NOTHING*.DAT"), std::vector<std::string>{});
  EXPECT_EQ(files.ReadFile("readonly.dat"), "x");
}

TEST(DosFilesTest, WildcardSearchInADirectoryAndInNone) {
  TempDirectory directory;
  fs::create_directory(directory.path() / "Sub");
  directory.Write("Sub/FIL7.DAT", "x");
  DosFileSystem files(directory.path());
  // The directory part of the pattern is searched in but not returned: the result is the bare file
  // name.
  EXPECT_EQ(files.FindMatchingFiles("SUB\\FIL*.DAT"), std::vector<std::string>{"FIL7.DAT"});
  // A directory that does not exist simply has no matches; unlike reading a file there, the search
  // raises no error.
  EXPECT_EQ(files.FindMatchingFiles("MISSING\\FIL*.DAT"), std::vector<std::string>{});
  DosFileSystem gone(directory.path() / "gone");
  EXPECT_EQ(gone.FindMatchingFiles("FIL*.DAT"), std::vector<std::string>{});
}

TEST(DosFilesTest, WildcardMatch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // A star may stand for nothing, as in FIL.DAT, and has to give characters back when a later part
  // needs them. The pattern must cover the whole name: AxxBxxCx fails because of the x after the
  // last C.
  const Case cases[] = {
      {"FIL*.DAT", "fil1.dat", true},
      {"FIL*.DAT", "FIL.DAT", true},
      {"FIL*.DAT", "FIL1.DAX", false},
      {"FIL?.DAT", "FIL12.DAT", false},
      {"FIL?.DAT", "FIL.DAT", false},
      {"*", "ANYTHING", true},
      {"A*B*C", "AxxBxxC", true},
      {"A*B*C", "AxxBxxCx", false},
      {"*X", "ab", false},
      {"", "", true},
      {"??", "ab", true},
      {"??", "abc", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(DosFilesTest, FailuresAreRunTimeErrors) {
  TempDirectory directory;
  directory.Write("THERE.DAT", "x");
  DosFileSystem files(directory.path());
  // A missing file and a missing directory get different numbers. A file used as a directory and a
  // drive letter count as a path not found, while an empty name or one that ends in a backslash is
  // a bad file name.
  EXPECT_EQ(ErrorNumberOf([&] { files.ReadFile("MISSING.DAT"); }), kErrorFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files.ReadFile("NODIR\\X.DAT"); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files.WriteFile("NODIR\\X.DAT", "x"); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files.ReplaceFile("NODIR\\X.DAT", "x"); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files.ReadFile("THERE.DAT\\X.DAT"); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files.ReadFile("C:THERE.DAT"); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files.WriteFile("A:\\OUT.PRN", "x"); }), kErrorPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files.ReadFile(""); }), kErrorBadFileName);
  EXPECT_EQ(ErrorNumberOf([&] { files.WriteFile("DIR\\", "x"); }), kErrorBadFileName);
}

TEST(DosFilesTest, ReadOnlyDirectoryRefusesWrites) {
  TempDirectory directory;
  const fs::path locked = directory.path() / "LOCKED";
  fs::create_directory(locked);
  // Read and execute still allow the directory to be listed and entered; without write permission
  // no file can be created in it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  {
    // The superuser writes anyway; there is nothing to test then.
    std::ofstream probe(locked / "probe");
    if (probe) GTEST_SKIP() << "permissions are not enforced for this user";
  }
  DosFileSystem files(locked);
  EXPECT_EQ(ErrorNumberOf([&] { files.WriteFile("OUT.PRN", "x"); }), kErrorPermissionDenied);
  // Replacing needs the directory itself to be writable, so it is refused here just as plain
  // writing is.
  EXPECT_EQ(ErrorNumberOf([&] { files.ReplaceFile("DEFAULT.DAT", "x"); }), kErrorPermissionDenied);
}

TEST(DosFilesTest, ReplaceFileSwapsInTheNewContents) {
  TempDirectory directory;
  directory.Write("default.dat", "old");
  DosFileSystem files(directory.path());
  // The replaced file keeps its stored spelling, default.dat, and remains the sole entry.
  files.ReplaceFile("DEFAULT.DAT", "new contents\r\n");
  EXPECT_EQ(EntriesOf(directory.path()), std::vector<std::string>{"default.dat"});
  EXPECT_EQ(directory.Read("default.dat"), "new contents\r\n");
  // With no old file to replace, the file is created under the name given.
  files.ReplaceFile("NEW.DAT", "created");
  EXPECT_EQ(directory.Read("NEW.DAT"), "created");
}

// A write that fails half-way (here: a file size limit, as a full disk would)
// leaves the stored file as it was, and no temporary file behind.
TEST(DosFilesTest, ReplaceFileKeepsTheOldFileWhenTheWriteFails) {
  TempDirectory directory;
  directory.Write("DEFAULT.DAT", "the stored defaults");
  DosFileSystem files(directory.path());
  int error = 0;
  {
    // 8 bytes are far fewer than the 4096 to be written, so the write fails part-way. The limit
    // ends with this block, before the results are examined.
    ScopedFileSizeLimit limit(8);
    error = ErrorNumberOf([&] { files.ReplaceFile("default.dat", std::string(4096, 'n')); });
  }
  EXPECT_EQ(error, kErrorDiskFull);
  EXPECT_EQ(directory.Read("DEFAULT.DAT"), "the stored defaults");
  EXPECT_EQ(EntriesOf(directory.path()), std::vector<std::string>{"DEFAULT.DAT"});
}

TEST(DosFilesTest, OutputFileWritesInPieces) {
  TempDirectory directory;
  DosFileSystem files(directory.path());
  {
    OutputFile file(files, "KW250");
    // Write adds no line end of its own, so each piece brings its CR LF.
    file.Write("0,1\r\n");
    file.Write("1,2\r\n");
    file.Close();
    // Closing a second time must do nothing, neither raise an error nor touch the contents.
    file.Close();
  }
  EXPECT_EQ(directory.Read("KW250"), "0,1\r\n1,2\r\n");
  // The file is opened in the constructor, so a missing directory is reported there and not at the
  // first Write.
  EXPECT_EQ(ErrorNumberOf([&] { OutputFile file(directory.path() / "none" / "x"); }),
            kErrorPathNotFound);
}

TEST(DosFilesTest, ErrnoMapping) {
  // The system reports ENOENT for a missing directory too. The number alone therefore gives "file
  // not found", and the "path not found" expected for NODIR above needs a look at the directory as
  // well.
  EXPECT_EQ(ErrorNumberFromErrno(ENOENT), kErrorFileNotFound);
  EXPECT_EQ(ErrorNumberFromErrno(ENOTDIR), kErrorPathNotFound);
  EXPECT_EQ(ErrorNumberFromErrno(EACCES), kErrorPermissionDenied);
  EXPECT_EQ(ErrorNumberFromErrno(EROFS), kErrorPermissionDenied);
  EXPECT_EQ(ErrorNumberFromErrno(ENOSPC), kErrorDiskFull);
  // Exceeding the file size limit counts as a full disk, which is what the test with the 8-byte
  // limit relies on.
  EXPECT_EQ(ErrorNumberFromErrno(EFBIG), kErrorDiskFull);
  EXPECT_EQ(ErrorNumberFromErrno(ENXIO), kErrorDeviceUnavailable);
  EXPECT_EQ(ErrorNumberFromErrno(EPIPE), kErrorDeviceFault);
}

}  // namespace
}  // namespace torve
