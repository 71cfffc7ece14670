/*
 * Checks the average cost shown on the worksheet and the table of bills exported for a range of
 * energies. The display tests set or calculate a bill and read the twelve columns below the label.
 * The table tests export to a file named after the demand, such as kw250, and take its lines apart
 * with Lines and Item. Export works through many energies on the same program, so the tests check
 * that the user's own energy is back afterwards, also when the export fails.
 */
#include "billing/average_cost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "billing/average_cost_table.h"
#include "billing/recalculate.h"
#include "platform/runtime_error.h"
#include "tests/billing/billing_fixture.h"

namespace torve {
namespace {

using billing_testing::NewProgram;
using billing_testing::SetBill;

namespace fs = std::filesystem;

TEST(AverageCost, ShowsTheBillsAverageUnderTheLabel) {
  struct Case {
    double cents;
    const char* shown;
  };
  // The field is 12 columns wide and 9999.0 is the largest value shown as a number; from 9999.1 a
  // fixed text takes its place. 0x9B is the cent sign in code page 437.
  const Case cases[] = {
      {12.3, "  12.3 \x9B/kWh"},
      {0, "   0.0 \x9B/kWh"},
      {9999.0, "9999.0 \x9B/kWh"},
      {9999.1, " > $100 /kWh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cents);
    auto t = NewProgram();
    t->program.bill.averageCostCents = c.cents;
    // The flag is set by hand because no bill is calculated here, and a minimum bill can blank the
    // field.
    t->program.state.minimumBillFlag = "OFF";
    ShowAverageCost(t->program);
    EXPECT_EQ(t->Text(8, 65, 12), c.shown);
    EXPECT_EQ(t->console.cursorRow(), 9);
    EXPECT_EQ(t->console.cursorColumn(), 1);
  }
}

TEST(AverageCost, IsBlankWhileTheMinimumBillIsShown) {
  auto t = NewProgram();
  SetBill(t->program, 2, 500, 100);
  RecalculateBill(t->program);
  ASSERT_EQ(t->program.state.minimumBillFlag, "ON");
  EXPECT_EQ(t->Text(8, 65, 12), std::string(12, ' '));

  // The load-factor minimum of rate 4 still shows its average.
  SetBill(t->program, 4, 10000, 1000000);
  // The same program is used again, so this also shows that the average returns after having been
  // blanked.
  RecalculateBill(t->program);
  ASSERT_EQ(t->program.state.minimumBillFlag, "ON");
  EXPECT_EQ(t->Text(8, 65, 12), "  34.1 \x9B/kWh");
}

// Splits at CR LF. Text that ends in a line end gives no empty last item, and a rest without one
// is marked so that comparisons with it fail.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The item of a comma-separated line.
std::string Item(const std::string& line, int index) {
  // index counts from 0 and must be less than the number of items: after the last comma find
  // returns npos, and npos + 1 wraps to 0, the start of the line.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) start = line.find(',', start) + 1;
  return line.substr(start, line.find(',', start) - start);
}

TEST(AverageCostTable, WritesTheBillAtEveryTenHoursUse) {
  auto t = NewProgram();
  SetBill(t->program, 2, 250, 12345);
  t->program.inputs.energyText = "12345";
  // An older table of the same name must be replaced, not added to.
  t->directory.Write("kw250", "an older table\r\n");
  ExportAverageCostTable(t->program);

  const std::vector<std::string> lines = Lines(t->directory.Read("kw250"));
  // Two heading lines and 71 points from 0 to 700 hours. Point n is in lines[n + 2], so lines[42]
  // is 400 hours: 400 x 250 = 100000 kWh.
  ASSERT_EQ(lines.size(), 73u);
  EXPECT_EQ(lines[0], "\"KW=\",250");
  EXPECT_EQ(lines[1], "\"KWH\",\"BILL\",\"AVECOST\",\"MINBILL?\"");
  // No energy: the minimum bill applies; the bill column holds the method's
  // total, 45 less 1.5 %.
  EXPECT_EQ(lines[2], "0,44.33,0,1");
  // 400 hours: 100000 kWh, 9650.44 dollars, 9.6504 cents cut to 9.65.
  EXPECT_EQ(Item(lines[42], 0), "100000");
  EXPECT_NEAR(std::stod(Item(lines[42], 1)), 9650.44, 1e-9);
  EXPECT_EQ(Item(lines[42], 2), "9.65");
  EXPECT_EQ(Item(lines[42], 3), "0");
  EXPECT_EQ(Item(lines[72], 0), "175000");
  EXPECT_NEAR(std::stod(Item(lines[72], 1)), 15425.01, 1e-9);
  EXPECT_EQ(Item(lines[72], 2), "8.81");

  // Each line is the bill the worksheet gives for that energy.
  for (int point = 0; point <= 70; ++point) {
    // A new program for each point keeps the comparison free of what the export left behind. Ten
    // hours at 250 kW are 2500 kWh.
    auto check = NewProgram();
    SetBill(check->program, 2, 250, point * 2500);
    RecalculateBill(check->program);
    const std::string& line = lines[static_cast<std::size_t>(point) + 2];
    EXPECT_EQ(Item(line, 0), std::to_string(point * 2500));
    EXPECT_NEAR(std::stod(Item(line, 1)), check->program.bill.totalBill, 1e-9) << line;
    EXPECT_EQ(Item(line, 3), check->program.state.minimumBillFlag == "ON" ? "1" : "0") << line;
  }

  // Both the number and the typed text must survive the export.
  EXPECT_EQ(t->program.inputs.energyKwh, 12345);
  EXPECT_EQ(t->program.inputs.energyText, "12345");
}

TEST(AverageCostTable, PricesTheShortcutAndHoursInMonthBillsToo) {
  auto t = NewProgram();
  t->program.settings.calcMethod = 2;
  SetBill(t->program, 4, 10000, 0);
  ExportAverageCostTable(t->program);
  const std::vector<std::string> lines = Lines(t->directory.Read("kw10000"));
  ASSERT_EQ(lines.size(), 73u);
  // 75 % of 720 hours is 540: below it the load-factor minimum applies.
  EXPECT_EQ(lines[2].back(), '1');
  // lines[55] is 530 hours and still a minimum bill; lines[56] is 540 hours, 5400000 kWh at 10000
  // kW, and no longer one.
  EXPECT_EQ(lines[55].back(), '1');
  EXPECT_EQ(lines[56].back(), '0');
  EXPECT_EQ(lines[56].substr(0, 8), "5400000,");
}

TEST(AverageCostTable, RaisesADemandBelowFiveKwBeforeNamingTheFile) {
  auto t = NewProgram();
  SetBill(t->program, 1, 3, 100);
  // The demand of 3 becomes 5 before the name is formed, so the file is kw5 and its last energy is
  // 700 x 5 = 3500 kWh.
  ExportAverageCostTable(t->program);
  const std::vector<std::string> lines = Lines(t->directory.Read("kw5"));
  ASSERT_EQ(lines.size(), 73u);
  EXPECT_EQ(lines[0], "\"KW=\",5");
  EXPECT_EQ(lines[72].substr(0, 5), "3500,");
  EXPECT_FALSE(fs::exists(t->directory.path() / "kw3"));
}

TEST(AverageCostTable, FileThatCannotBeCreatedRaisesItsErrorAndKeepsTheEnergy) {
  auto t = NewProgram();
  SetBill(t->program, 2, 250, 12345);
  fs::permissions(t->directory.path(), fs::perms::owner_read | fs::perms::owner_exec);
  // A superuser can write despite the permissions, so the error could not occur and the test is
  // skipped.
  if (std::ofstream(t->directory.path() / "probe")) {
    GTEST_SKIP() << "the directory stays writable for this user";
  }
  try {
    ExportAverageCostTable(t->program);
    ADD_FAILURE() << "no error raised";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorPermissionDenied);
  }
  EXPECT_EQ(t->program.inputs.energyKwh, 12345);
}

TEST(AverageCostTable, NameTakenByADirectoryRaisesItsError) {
  auto t = NewProgram();
  SetBill(t->program, 2, 250, 12345);
  // A directory in the file's place gives a different error number from a directory without write
  // permission.
  fs::create_directory(t->directory.path() / "kw250");
  try {
    ExportAverageCostTable(t->program);
    ADD_FAILURE() << "no error raised";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorPathFileAccess);
  }
  EXPECT_EQ(t->program.inputs.energyKwh, 12345);
}

// The disk fills up after 100 bytes (a file-size limit fails the write as a
// full disk does).
TEST(AverageCostTable, FullDiskRaisesItsErrorAndKeepsTheEnergy) {
  auto t = NewProgram();
  SetBill(t->program, 2, 250, 12345);
  // The two heading lines take 46 bytes, so the file is created and begun before a write fails.
  testing::ScopedFileSizeLimit limit(100);
  try {
    ExportAverageCostTable(t->program);
    ADD_FAILURE() << "no error raised";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), kErrorDiskFull);
  }
  EXPECT_EQ(t->program.inputs.energyKwh, 12345);
}

TEST(AverageCostTable, DemandTooLargeForTheEnergiesIsAnOverflow) {
  auto t = NewProgram();
  // At 700 hours this demand would need 3,500,000,000 kWh, more than a signed 32-bit integer can
  // hold.
  SetBill(t->program, 3, 5000000, 12345);
  EXPECT_THROW(ExportAverageCostTable(t->program), RuntimeError);
  EXPECT_EQ(t->program.inputs.energyKwh, 12345);
}

}  // namespace
}  // namespace torve
