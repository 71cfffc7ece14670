/*
 * Counts and lists the files of a temporary directory that match a DOS pattern, and replaces one
 * character by another in a text. ListMatchingFiles takes a single list that carries the pattern
 * in element 0 and receives blank-padded names in the elements behind it. The caller sizes that
 * list beforehand, and the listing stays within it.
 */
#include "screen/file_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "screen/text_utils.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::TempDirectory;

// Gives count blank slots behind the pattern, so the list has count + 1 elements. The default
// width of 12 holds eight characters, a point and three more.
std::vector<std::string> Slots(std::size_t count, std::size_t width = 12) {
  std::vector<std::string> list(count + 1, std::string(width, ' '));
  list[0] = "FIL*.DAT";
  return list;
}

TEST(FileSearch, CountsAndListsMatchingFilesWhateverTheirCase) {
  TempDirectory directory;
  directory.Write("FIL1.DAT", "");
  directory.Write("fil2.dat", "");
  directory.Write(".FILX.DAT", "");  // hidden
  directory.Write("FILRO.DAT", "");
  ::chmod((directory.path() / "FILRO.DAT").c_str(), 0444);
  directory.Write("OTHER.DAT", "");
  // A directory with a matching name is not counted, while the read-only file is: the three are
  // FIL1.DAT, fil2.dat and FILRO.DAT.
  std::filesystem::create_directory(directory.path() / "FILES.DAT");
  DosFileSystem files(directory.path());

  EXPECT_EQ(CountMatchingFiles(files, "FIL*.DAT"), 3);  // the dot-file does not match FIL*
  EXPECT_EQ(CountMatchingFiles(files, ".fil?.dat"), 1);
  EXPECT_EQ(CountMatchingFiles(files, "NONE*.DAT"), 0);
  // An empty pattern and one of 65 characters count as no match rather than as an error.
  EXPECT_EQ(CountMatchingFiles(files, ""), 0);
  EXPECT_EQ(CountMatchingFiles(files, std::string(65, '*')), 0);

  std::vector<std::string> list = Slots(3);
  ListMatchingFiles(files, list);
  std::vector<std::string> names(list.begin() + 1, list.end());
  // Sorted so that the test does not depend on the order of the listing; lower-case names sort
  // last.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FIL1.DAT    ", "FILRO.DAT   ", "fil2.dat    "}));
  EXPECT_EQ(list[0], "FIL*.DAT");
}

TEST(FileSearch, ListingStopsAtAShortSlotOrTheEndOfTheList) {
  TempDirectory directory;
  for (const char* name : {"FIL1.DAT", "FIL2.DAT", "FIL3.DAT"}) directory.Write(name, "");
  DosFileSystem files(directory.path());

  std::vector<std::string> short_slot = Slots(3);
  // One character too short for a name. The listing ends here instead of skipping the slot, so
  // slot 3 stays blank although files remain.
  short_slot[2] = std::string(11, ' ');
  ListMatchingFiles(files, short_slot);
  EXPECT_NE(short_slot[1], std::string(12, ' '));
  EXPECT_EQ(short_slot[2], std::string(11, ' '));
  EXPECT_EQ(short_slot[3], std::string(12, ' '));

  std::vector<std::string> two = Slots(2);
  ListMatchingFiles(files, two);
  EXPECT_EQ(two.size(), 3u);
  EXPECT_NE(two[2], std::string(12, ' '));
}

TEST(FileSearch, NamesTooLongForADosEntryAreNotFound) {
  TempDirectory directory;
  // Matches the pattern, but has 13 characters before the point where a DOS name has room for
  // eight.
  directory.Write("FILWINTER2026.DAT", "");
  directory.Write("FILW.DAT", "");
  DosFileSystem files(directory.path());
  EXPECT_EQ(CountMatchingFiles(files, "FIL*.DAT"), 1);
  std::vector<std::string> list = Slots(1);
  ListMatchingFiles(files, list);
  EXPECT_EQ(list[1], "FILW.DAT    ");
}

TEST(ReplaceCharacter, ReplacesTheFirstCharacterOfFindByTheFirstOfReplacement) {
  std::string rule = "ab" + std::string(14, '\xC4') + "c";
  ReplaceCharacter(rule, "\xC4xyz", "-+");
  EXPECT_EQ(rule, "ab" + std::string(14, '-') + "c");
  std::string unchanged = "\xC4\xC4";
  // With either argument empty there is nothing to find or to put in, and the text stays as it is.
  ReplaceCharacter(unchanged, "", "-");
  EXPECT_EQ(unchanged, "\xC4\xC4");
  ReplaceCharacter(unchanged, "\xC4", "");
  EXPECT_EQ(unchanged, "\xC4\xC4");
}

}  // namespace
}  // namespace torve
