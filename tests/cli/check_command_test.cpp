/*
 * Runs torve check in this process on temporary folders and compares its exit status and its
 * messages word for word. Problems found inside a family are the result of the check, so they go
 * to stdout with status 1, while a folder that cannot be checked at all is reported on stderr with
 * the same status.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using testing::TempDirectory;

TEST(CheckCommand, SampleFamilyIsSound) {
  TempDirectory directory;
  directory.CopySampleData();
  const CliRun run = RunTorve({"check", directory.path().string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "FILZR.DAT: sound\n");
  EXPECT_EQ(run.err, "");
}

// Each problem once with its place, even when two catalogues name the file;
// then a verdict per catalogue.
TEST(CheckCommand, ProblemsOnStdoutAndStatusOne) {
  TempDirectory directory;
  directory.CopySampleData();
  std::string small = directory.Read("ZRSMALL.DAT");
  // A letter O takes the place of the digit 0, so the length stays five and no other field or line
  // moves.
  small.replace(small.find("0.114"), 5, "O.114");
  directory.Write("ZRSMALL.DAT", small);
  // The copy is taken before FILZR.DAT is edited, so it still names FCR2026.DAT and shares only
  // the fault in ZRSMALL.DAT: one problem for FILZ2.DAT, two for FILZR.DAT.
  directory.Write("FILZ2.DAT", directory.Read("FILZR.DAT"));
  std::string catalogue = directory.Read("FILZR.DAT");
  catalogue.replace(catalogue.find("FCR2026.DAT"), 11, "FCR2027.DAT");
  directory.Write("FILZR.DAT", catalogue);

  const CliRun run = RunTorve({"check", directory.path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "ZRSMALL.DAT line 5, field 3: a number was expected, found 'O.114'\n"
            "FILZR.DAT line 5, field 1: FCR2027.DAT cannot be read: there is no such file\n"
            "FILZ2.DAT: 1 problem\n"
            "FILZR.DAT: 2 problems\n");
}

TEST(CheckCommand, NothingToCheckIsAFailure) {
  TempDirectory directory;
  const std::string path = directory.path().string();
  CliRun run = RunTorve({"check", path});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "torve check: no FIL*.DAT files found in " + path +
                         "; name the folder of the rate files with --dir (from the repository's "
                         "root: --dir data)\n");
  run = RunTorve({"check", path + "/missing"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "torve check: the directory " + path + "/missing does not exist\n");
  directory.Write("FILE.TXT", "");
  run = RunTorve({"check", "--dir", path + "/FILE.TXT"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "torve check: " + path + "/FILE.TXT is not a directory\n");
}

}  // namespace
}  // namespace torve
