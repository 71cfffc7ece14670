/*
 * Loads families of rate files from a temporary directory through their catalogue and checks what
 * reaches the program's rates, settings and inputs. The fixture puts a complete family A behind
 * FIL1.DAT before each test; the tests then overwrite single files or write a second catalogue,
 * FIL2.DAT, and load again. Loading the same family in two layouts must give equal data. The last
 * test loads family B over family A with one thing damaged at a time and checks that A's values
 * survive.
 */
#include "rates/rate_family_loader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "tests/rates/rate_family_files.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::CatalogueText;
using testing::CellValue;
using testing::ErrorNumberOf;
using testing::FamilyNames;
using testing::HlfFileText;
using testing::NamedValueText;
using testing::RateFileText;
using testing::TempDirectory;
using testing::TestProgram;
using testing::WriteFamily;

namespace fs = std::filesystem;

// Compares one field at a time, so that a failure names the field that differs. A field added to
// RateData goes unchecked here until it gets a line of its own.
void ExpectSameRateData(const RateData& actual, const RateData& expected) {
  EXPECT_EQ(actual.rateTable, expected.rateTable);
  EXPECT_EQ(actual.excessReactivePrice, expected.excessReactivePrice);
  EXPECT_EQ(actual.minBillDemandPrice, expected.minBillDemandPrice);
  EXPECT_EQ(actual.minBillDemandAllowanceKw, expected.minBillDemandAllowanceKw);
  EXPECT_EQ(actual.rateScheduleNames, expected.rateScheduleNames);
  EXPECT_EQ(actual.hlfBaseCharge, expected.hlfBaseCharge);
  EXPECT_EQ(actual.hlfDemandPrice, expected.hlfDemandPrice);
  EXPECT_EQ(actual.hlfEnergyPrice, expected.hlfEnergyPrice);
  EXPECT_EQ(actual.rateAdjName, expected.rateAdjName);
  EXPECT_EQ(actual.rateAdjPercent, expected.rateAdjPercent);
  EXPECT_EQ(actual.familyFiles, expected.familyFiles);
}

// Each test starts with its own TestProgram, so files overwritten by one test cannot reach the
// next.
class RateFamilyLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFamily(t.directory, "FIL1.DAT", "A"); }

  // A catalogue FIL2.DAT of family A's files with other adjustment files.
  void WriteCatalogueWithAdjustments(const std::string& sixth, const std::string& seventh) {
    // The list counts from 0 and the catalogue's positions from 1, so indexes 5 and 6 are
    // positions six and seven. FIL1.DAT keeps its own list.
    std::vector<std::string> names = FamilyNames("A");
    names[5] = sixth;
    names[6] = seventh;
    t.directory.Write("FIL2.DAT", CatalogueText(names));
  }

  TestProgram t;
};

TEST_F(RateFamilyLoaderTest, LoadsEveryValueIntoItsPlace) {
  // Set to something other than 1, so that the last check of this test can show that a successful
  // load puts the selection back to 1.
  t.program.inputs.selectedRate = 3;
  LoadRateFamily(t.program, "FIL1.DAT");

  const RateData& rates = t.program.rates;
  // The loops also visit index 0 of each dimension and rate 4, which must stay zero, so a value
  // stored one place off is caught. Of the 5 x 5 x 5 x 4 = 500 cells visited, 3 x 4 x 4 x 3 = 144
  // are filled.
  for (int rate = 0; rate <= 4; ++rate) {
    for (int block = 0; block <= 4; ++block) {
      for (int step = 0; step <= 4; ++step) {
        for (int component = 0; component <= 3; ++component) {
          const bool filled = rate >= 1 && rate <= 3 && block >= 1 && step >= 1 && component >= 1;
          EXPECT_EQ(rates.Cell(rate, block, step, component),
                    filled ? CellValue(rate, block, step, component) : 0.0)
              << rate << block << step << component;
        }
      }
    }
  }
  // Unlike the cell table, these arrays have a value for rate 4 too, the high load factor rate.
  for (int rate = 1; rate <= 4; ++rate) {
    EXPECT_EQ(rates.excessReactivePrice[rate], testing::ExcessReactivePriceOf(rate));
    EXPECT_EQ(rates.minBillDemandPrice[rate], testing::MinBillDemandPriceOf(rate));
    EXPECT_EQ(rates.minBillDemandAllowanceKw[rate], testing::MinBillAllowanceOf(rate));
  }
  // The places on either side of the used range 1 to 4 stay zero.
  EXPECT_EQ(rates.excessReactivePrice[0], 0);
  EXPECT_EQ(rates.excessReactivePrice[5], 0);
  EXPECT_EQ(
      rates.rateScheduleNames,
      (std::array<std::string, 6>{"", "Small A", "Medium A", "Large A", "High load factor A", ""}));
  EXPECT_EQ(rates.hlfBaseCharge, 250.5);
  EXPECT_EQ(rates.hlfDemandPrice, 12.25);
  EXPECT_EQ(rates.hlfEnergyPrice, 0.0375);
  // The fuel name and rate land in the program's settings, not in RateData, so ExpectSameRateData
  // does not cover them and the failure test has to check them separately.
  EXPECT_EQ(t.program.settings.fcrName, "FCRA");
  EXPECT_EQ(t.program.settings.fcrRate, 0.0251);
  EXPECT_EQ(rates.rateAdjName, "Winter credit");
  EXPECT_EQ(rates.rateAdjPercent, 1.5);
  const std::vector<std::string> names = FamilyNames("A");
  EXPECT_EQ(rates.familyFiles[0], "");
  // The loaded list leaves place 0 empty and counts from 1, hence the shift by one against the
  // names.
  for (int position = 1; position <= 7; ++position) {
    EXPECT_EQ(rates.familyFiles[position], names[position - 1]);
  }
  EXPECT_EQ(t.program.inputs.selectedRate, 1);
}

TEST_F(RateFamilyLoaderTest, RateFileOnOneLineLoadsLikeOneRecordPerLine) {
  LoadRateFamily(t.program, "FIL1.DAT");
  // Must be a copy: the program's rates are cleared and loaded again below.
  const RateData perLine = t.program.rates;

  for (int rate = 1; rate <= 3; ++rate) {
    const std::string text = RateFileText(rate, perLine.rateScheduleNames[rate], true);
    // Checks the test's own input. If the first line end is also the last two characters, the text
    // really is a single line.
    ASSERT_EQ(text.find("\r\n"), text.size() - 2);
    t.directory.Write(perLine.familyFiles[rate], text);
  }
  // Cleared so that values left from the first load cannot make the comparison pass.
  t.program.rates = RateData{};
  LoadRateFamily(t.program, "FIL1.DAT");
  ExpectSameRateData(t.program.rates, perLine);
}

// A pair of catalogue entries with the combined name and percentage they must give.
struct AdjustmentCase {
  const char* sixth;
  const char* seventh;
  const char* name;
  double percent;
};

// Names are joined by a comma and percentages added: 1.5 from RA-1.DAT and 2.25 from RA-2.DAT make
// 3.75. RA-0.DAT in position six gives "None" and 0 even when position seven lists RA-1.DAT, while
// in position seven it just leaves the sixth file's adjustment alone.
TEST_F(RateFamilyLoaderTest, RateAdjustmentFromPositionsSixAndSeven) {
  const AdjustmentCase cases[] = {
      {"RA-0.DAT", "RA-1.DAT", "None", 0},
      {"RA-0.DAT", "RA-0.DAT", "None", 0},
      {"RA-1.DAT", "RA-0.DAT", "Winter credit", 1.5},
      {"RA-1.DAT", "RA-2.DAT", "Winter credit, Tax refund", 3.75},
      // Only the exact upper-case name means no adjustment; the file is still found.
      {"ra-0.dat", "RA-2.DAT", "No adjustment, Tax refund", 2.25},
      {"RA-2.DAT", "Ra-0.dat", "Tax refund, No adjustment", 2.25},
  };
  for (const AdjustmentCase& c : cases) {
    WriteCatalogueWithAdjustments(c.sixth, c.seventh);
    LoadRateFamily(t.program, "FIL2.DAT");
    EXPECT_EQ(t.program.rates.rateAdjName, c.name) << c.sixth << " " << c.seventh;
    EXPECT_EQ(t.program.rates.rateAdjPercent, c.percent) << c.sixth << " " << c.seventh;
  }
}

// Rates 1 to 3 keep 12 characters of their name and the fuel name keeps 6, so "FCR-2026" becomes
// "FCR-20". The high load factor name has a longer limit: all 15 characters of it survive.
TEST_F(RateFamilyLoaderTest, NamesAreCutToTheirLengths) {
  t.directory.Write("ZRSA.DAT", RateFileText(1, "Small rate12"));
  t.directory.Write("ZRMA.DAT", RateFileText(2, "Medium rate 15c"));
  t.directory.Write("ZRLA.DAT", RateFileText(3, "Large rate 13"));
  t.directory.Write("ZRHA.DAT", HlfFileText("HLF rate 15 chr"));
  t.directory.Write("FCRA.DAT", NamedValueText("FCR-2026", "0.03"));
  LoadRateFamily(t.program, "FIL1.DAT");

  const RateData& rates = t.program.rates;
  EXPECT_EQ(rates.rateScheduleNames[1], "Small rate12");
  // The cut falls just behind a blank, and that blank stays: names are cut, not trimmed.
  EXPECT_EQ(rates.rateScheduleNames[2], "Medium rate ");
  EXPECT_EQ(rates.rateScheduleNames[3], "Large rate 1");
  EXPECT_EQ(rates.rateScheduleNames[4], "HLF rate 15 chr");
  EXPECT_EQ(t.program.settings.fcrName, "FCR-20");
  EXPECT_EQ(t.program.settings.fcrRate, 0.03);
}

TEST_F(RateFamilyLoaderTest, FilesAreFoundWhateverTheirCaseOnDisk) {
  for (const auto& entry : fs::directory_iterator(t.directory.path())) {
    std::string lower = entry.path().filename().string();
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    fs::rename(entry.path(), t.directory.path() / lower);
  }
  LoadRateFamily(t.program, "FIL1.DAT");
  // The three values come from three different files: the high load factor file, the last cell of
  // the third rate file and an adjustment file.
  EXPECT_EQ(t.program.rates.rateScheduleNames[4], "High load factor A");
  EXPECT_EQ(t.program.rates.Cell(3, 4, 4, 3), CellValue(3, 4, 4, 3));
  EXPECT_EQ(t.program.rates.rateAdjName, "Winter credit");
}

// The damage is done to a complete family B just written to the directory; error is the number the
// load must then raise.
struct BrokenFamilyCase {
  const char* what;
  std::function<void(const TempDirectory&)> damage;
  int error;
};

// Family B is loaded over family A; whatever goes wrong, A stays in force whole.
TEST_F(RateFamilyLoaderTest, FailedLoadRaisesItsErrorAndLeavesTheOldFamily) {
  const BrokenFamilyCase cases[] = {
      {"catalogue missing", [](const TempDirectory& d) { fs::remove(d.path() / "FIL2.DAT"); },
       kErrorFileNotFound},
      {"catalogue of six names",
       [](const TempDirectory& d) {
         std::vector<std::string> names = FamilyNames("B");
         names.pop_back();
         d.Write("FIL2.DAT", CatalogueText(names));
       },
       kErrorInputPastEnd},
      {"rate file 3 short of its last step",
       [](const TempDirectory& d) {
         // The search starts at size - 3 to step over the line end that closes the text, and so
         // finds the one before it. Erasing behind that removes just the last record: "a", "b"
         // becomes "a", still with its line end.
         std::string text = RateFileText(3, "Large B");
         text.erase(text.rfind("\r\n", text.size() - 3) + 2);
         d.Write("ZRLB.DAT", text);
       },
       kErrorInputPastEnd},
      {"letter O for a zero in a price",
       [](const TempDirectory& d) {
         // Both texts have seven characters, so nothing but the one digit changes. A mistyped
         // number raises the same error as a file that ends too early.
         std::string text = RateFileText(1, "Small B");
         text.replace(text.find("1211.25"), 7, "12O1.25");
         d.Write("ZRSB.DAT", text);
       },
       kErrorInputPastEnd},
      {"HLF file missing", [](const TempDirectory& d) { fs::remove(d.path() / "ZRHB.DAT"); },
       kErrorFileNotFound},
      {"fuel rate mistyped",
       [](const TempDirectory& d) { d.Write("FCRB.DAT", NamedValueText("FCRB", "0.02S1")); },
       kErrorInputPastEnd},
      {"listed RA-0.DAT missing", [](const TempDirectory& d) { fs::remove(d.path() / "RA-0.DAT"); },
       kErrorFileNotFound},
      {"second adjustment without its percentage",
       [](const TempDirectory& d) {
         std::vector<std::string> names = FamilyNames("B");
         names[6] = "RA-3.DAT";
         d.Write("FIL2.DAT", CatalogueText(names));
         // The record behind the name has its label but no number.
         d.Write("RA-3.DAT", "\"Data file\",\"Name:\",\"Short\"\r\n\"Value:\"\r\n");
       },
       kErrorInputPastEnd},
      {"rate file of 4 GB (sparse: no disk used)",
       [](const TempDirectory& d) { fs::resize_file(d.path() / "ZRMB.DAT", 4ull << 30); },
       kErrorInputPastEnd},
      {"fuel file grown past 1 MiB",
       [](const TempDirectory& d) {
         // The text in front would load by itself; the 1,048,576 blanks behind it are what makes
         // the load fail.
         d.Write("FCRB.DAT", NamedValueText("FCRB", "0.0251") + std::string(1 << 20, ' '));
       },
       kErrorInputPastEnd},
      {"name with a drive letter",
       [](const TempDirectory& d) {
         std::vector<std::string> names = FamilyNames("B");
         names[1] = "A:ZRMB.DAT";
         d.Write("FIL2.DAT", CatalogueText(names));
       },
       kErrorPathNotFound},
  };
  // A fresh program and directory for each case keep one case's damage away from the next; the
  // fixture's own program is not used.
  for (const BrokenFamilyCase& c : cases) {
    TestProgram run;
    WriteFamily(run.directory, "FIL1.DAT", "A");
    LoadRateFamily(run.program, "FIL1.DAT");
    // Set after loading A, because that load resets the selection to 1. A failed load must leave
    // the 3 alone.
    run.program.inputs.selectedRate = 3;
    const RateData before = run.program.rates;

    // B has to be complete on disk first, since the damage edits or removes files that must
    // already exist.
    WriteFamily(run.directory, "FIL2.DAT", "B");
    c.damage(run.directory);
    EXPECT_EQ(ErrorNumberOf([&] { LoadRateFamily(run.program, "FIL2.DAT"); }), c.error) << c.what;
    ExpectSameRateData(run.program.rates, before);
    EXPECT_EQ(run.program.settings.fcrName, "FCRA") << c.what;
    EXPECT_EQ(run.program.settings.fcrRate, 0.0251) << c.what;
    EXPECT_EQ(run.program.inputs.selectedRate, 3) << c.what;
  }
}

}  // namespace
}  // namespace torve
