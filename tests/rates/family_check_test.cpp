/*
 * Checks that damaged rate families are reported with file, line and field, and that the check
 * agrees with the loader. Families are written into a temporary directory by the helpers of
 * rate_family_files.h, damaged in one or more places, and passed to CheckRateFamilies, which finds
 * the catalogues itself, or to CheckRateFamily, which is given one. The problems are compared as
 * finished texts, so wording, order and position all count. Because the helpers derive each price
 * from its rate, block, step and component, a test can pick a field by its value.
 */
#include "rates/family_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "rates/rate_family_loader.h"
#include "tests/rates/rate_family_files.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::CatalogueText;
using testing::ErrorNumberOf;
using testing::FamilyNames;
using testing::HlfFileText;
using testing::NamedValueText;
using testing::Quoted;
using testing::RateFileText;
using testing::TempDirectory;
using testing::TestProgram;
using testing::WriteFamily;

namespace fs = std::filesystem;

// Turns the problems into their texts in the order found, so that one comparison covers their
// number, order and wording.
std::vector<std::string> ProblemTexts(const FamilyCheck& check) {
  std::vector<std::string> texts;
  for (const FamilyProblem& problem : check.problems) texts.push_back(ProblemText(problem));
  return texts;
}

// Changes the first occurrence only. The text must contain it: otherwise find gives npos and
// replace throws, so a case whose value is no longer in the file can't pass as undamaged.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
}

TEST(FamilyCheckTest, SampleFamilyIsSound) {
  TempDirectory directory;
  directory.CopySampleData();
  const std::vector<FamilyCheck> checks = CheckRateFamilies(DosFileSystem(directory.path()));
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].catalogue, "FILZR.DAT");
  EXPECT_TRUE(checks[0].sound()) << ::testing::PrintToString(ProblemTexts(checks[0]));
}

TEST(FamilyCheckTest, EveryCatalogueIsCheckedInNameOrder) {
  TempDirectory directory;
  // B is written before A, so the order of the results must come from the names and not from the
  // order of creation.
  WriteFamily(directory, "FILB.DAT", "B");
  WriteFamily(directory, "FILA.DAT", "A");
  std::string broken = RateFileText(2, "Medium B");
  Replace(broken, "2111.25", "x");
  // Must come after WriteFamily, which writes a sound ZRMB.DAT under the same name.
  directory.Write("ZRMB.DAT", broken);

  const std::vector<FamilyCheck> checks = CheckRateFamilies(DosFileSystem(directory.path()));
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].catalogue, "FILA.DAT");
  EXPECT_TRUE(checks[0].sound());
  EXPECT_EQ(checks[1].catalogue, "FILB.DAT");
  EXPECT_EQ(ProblemTexts(checks[1]),
            std::vector<std::string>{"ZRMB.DAT line 4, field 1: a number was expected, found 'x'"});
}

TEST(FamilyCheckTest, NoCatalogueGivesNoChecks) {
  TempDirectory directory;
  EXPECT_TRUE(CheckRateFamilies(DosFileSystem(directory.path())).empty());
}

// One way to damage a family, with the exact problem texts that the check must then give, in
// order.
struct DamagedFamilyCase {
  const char* what;
  std::function<void(const TempDirectory&)> damage;
  std::vector<std::string> problems;
  // False for a value the loader takes but no bill can use.
  bool loaderRefuses = true;
};

// Each damage is done to family B (catalogue FIL2.DAT): the check names every
// problem with its place, and the loader refuses exactly the families the
// check finds a field to refuse in.
TEST(FamilyCheckTest, DamagedFamiliesNameFileLineAndField) {
  const std::vector<DamagedFamilyCase> cases = {
      {"letter O for a zero in a price",
       [](const TempDirectory& d) {
         std::string text = RateFileText(1, "Small B");
         Replace(text, "1211.25", "12O1.25");
         d.Write("ZRSB.DAT", text);
       },
       {"ZRSB.DAT line 9, field 1: a number was expected, found '12O1.25'"}},
      {"every problem of a file, not just the first",
       [](const TempDirectory& d) {
         std::string text = RateFileText(2, "Medium B");
         Replace(text, "4.75", "abc");
         // Quotes make a field a text, so even a well-formed number inside them is refused, and
         // the report shows the quotes.
         Replace(text, "2142.25", "\"2142.25\"");
         Replace(text, "2443.25", "1e999");
         d.Write("ZRMB.DAT", text);
       },
       {"ZRMB.DAT line 2, field 2: a number was expected, found 'abc'",
        "ZRMB.DAT line 7, field 2: a number was expected, found '\"2142.25\"'",
        "ZRMB.DAT line 22, field 3: a finite number was expected, found '1e999'"}},
      {"rate file short of its last step",
       [](const TempDirectory& d) {
         std::string text = RateFileText(3, "Large B");
         // The search starts three characters before the end, so it passes over the final line end
         // and finds the one before it. Keeping those two characters leaves 21 whole lines; the
         // three prices of block 4, step 4 are gone.
         text.erase(text.rfind("\r\n", text.size() - 3) + 2);
         d.Write("ZRLB.DAT", text);
       },
       {"ZRLB.DAT line 22, field 1: the file ends where a number was expected; 3 fields are "
        "missing"}},
      {"all fields on one line",
       [](const TempDirectory& d) {
         std::string text = RateFileText(1, "Small B", true);
         // Six fields come before the blocks and each block has 13, its name and 12 prices. Block
         // 3 therefore starts at field 33, and its step 4, component 3 is field 33 + 12 = 45.
         Replace(text, "1343.25", "1343.25x");
         d.Write("ZRSB.DAT", text);
       },
       {"ZRSB.DAT line 1, field 45: a number was expected, found '1343.25x'"}},
      {"lines counted through a name that runs over two lines",
       [](const TempDirectory& d) {
         std::string text = HlfFileText("High\r\nload factor");
         Replace(text, "12.25", "12.2S");
         d.Write("ZRHB.DAT", text);
       },
       {"ZRHB.DAT line 4, field 3: a number was expected, found '12.2S'"}},
      {"HLF file missing",
       [](const TempDirectory& d) { fs::remove(d.path() / "ZRHB.DAT"); },
       {"FIL2.DAT line 4, field 1: ZRHB.DAT cannot be read: there is no such file"}},
      {"a folder where a file should be",
       [](const TempDirectory& d) {
         // The file has to go first, since a directory can't be created under a name that is
         // taken.
         fs::remove(d.path() / "FCRB.DAT");
         fs::create_directory(d.path() / "FCRB.DAT");
       },
       {"FIL2.DAT line 5, field 1: FCRB.DAT cannot be read: it is not a plain file"}},
      {"a file larger than any data file",
       [](const TempDirectory& d) {
         // One byte over the limit is the smallest size that must be refused.
         d.Write("RA-1.DAT", std::string(DosFileSystem::kMaxReadFileBytes + 1, ' '));
       },
       {"FIL2.DAT line 6, field 1: RA-1.DAT cannot be read: it is larger than a data file can be "
        "(1 MiB)"}},
      {"name with a drive letter",
       [](const TempDirectory& d) {
         std::vector<std::string> names = FamilyNames("B");
         names[1] = "A:ZRMB.DAT";
         d.Write("FIL2.DAT", CatalogueText(names));
       },
       {"FIL2.DAT line 2, field 1: A:ZRMB.DAT cannot be read: the path does not exist"}},
      {"names outside the data directory, never read",
       [](const TempDirectory& d) {
         std::vector<std::string> names = FamilyNames("B");
         names[0] = "../../x";
         names[4] = "/etc/passwd";
         names[5] = "SUB\\RA-1.DAT";
         d.Write("FIL2.DAT", CatalogueText(names));
       },
       {"FIL2.DAT line 1, field 1: the name of a file in the data directory was expected, "
        "found '../../x'",
        "FIL2.DAT line 5, field 1: the name of a file in the data directory was expected, "
        "found '/etc/passwd'",
        "FIL2.DAT line 6, field 1: the name of a file in the data directory was expected, "
        "found 'SUB\\RA-1.DAT'"}},
      {"catalogue of six names",
       [](const TempDirectory& d) {
         std::vector<std::string> names = FamilyNames("B");
         names.pop_back();
         d.Write("FIL2.DAT", CatalogueText(names));
       },
       {"FIL2.DAT line 7, field 1: the file ends where a text was expected"}},
      {"fuel rate mistyped and adjustment without its percentage",
       [](const TempDirectory& d) {
         d.Write("FCRB.DAT", NamedValueText("FCRB", "0.02S1"));
         d.Write("RA-1.DAT", "\"Data file\",\"Name:\",\"Short\"\r\n\"Value:\"\r\n");
       },
       {"FCRB.DAT line 2, field 2: a number was expected, found '0.02S1'",
        "RA-1.DAT line 3, field 1: the file ends where a number was expected"}},
      {"a negative fuel price, which would bill a negative total",
       [](const TempDirectory& d) { d.Write("FCRB.DAT", NamedValueText("FCRB", "-0.0185")); },
       {"FCRB.DAT line 2, field 2: a number not below 0 was expected, found '-0.0185'"}},
      {"a fuel price no bill can stay finite with",
       [](const TempDirectory& d) { d.Write("FCRB.DAT", NamedValueText("FCRB", "1e308")); },
       {"FCRB.DAT line 2, field 2: 1e+308 is too large: a bill with it would not be a finite "
        "number"},
       false},
  };
  for (const DamagedFamilyCase& c : cases) {
    // Each case gets a new directory and program, so no damage carries over. The damage must
    // follow WriteFamily, which would otherwise overwrite it.
    TestProgram run;
    WriteFamily(run.directory, "FIL2.DAT", "B");
    c.damage(run.directory);
    const FamilyCheck check = CheckRateFamily(run.files, "FIL2.DAT");
    EXPECT_EQ(ProblemTexts(check), c.problems) << c.what;
    // ErrorNumberOf gives 0 when the load succeeds. Running the loader on the same files keeps the
    // loaderRefuses flag of the check true to what the loader does.
    const int loaderError = ErrorNumberOf([&] { LoadRateFamily(run.program, "FIL2.DAT"); });
    EXPECT_EQ(loaderError != 0, c.loaderRefuses) << c.what;
    for (const FamilyProblem& problem : check.problems) {
      EXPECT_EQ(problem.loaderRefuses, c.loaderRefuses) << c.what;
    }
  }
}

}  // namespace
}  // namespace torve
