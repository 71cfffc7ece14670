/*
 * Runs the title screen up to the family menu, or through it, and checks what was read, drawn and
 * noted on the way. The order matters: the defaults are read first because they choose the
 * palette, then the start time is noted and the title drawn, and the screen is cleared after a
 * family has been loaded. Without keys the run stops at the menu with the title still visible; a
 * failed read ends it while the screen is still blank.
 */
#include "options/title_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime_error.h"
#include "tests/options/defaults_text.h"
#include "tests/rates/rate_family_files.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::DefaultsText;
using testing::ErrorNumberOf;
using testing::TestProgram;
using testing::WriteFamily;

// Code page 437: 196 is the single horizontal line, 223 the upper half block.
constexpr char kRule = static_cast<char>(196);
constexpr char kHalfBlock = static_cast<char>(223);

// A directory with DEFAULT.DAT and two families, so that the title stays up
// with the family menu waiting for its first key.
struct Title {
  // Method, port and margin get the different values 2, 3 and 4, so a value read into the wrong
  // setting is noticed.
  explicit Title(const std::string& monitorType = "1", std::string_view keys = "") {
    t.directory.Write("DEFAULT.DAT", DefaultsText("2", monitorType, "3", "4", "\"Title Test\""));
    WriteFamily(t.directory, "FILA.DAT", "A");
    WriteFamily(t.directory, "FILB.DAT", "B");
    t.Keys(keys);
  }
  bool Show() {
    // False while the family menu still waits for a key, true once a family is loaded and the
    // title screen has returned.
    return t.Run([&] { ShowTitleScreen(t.program); });
  }
  TestProgram t;
};

TEST(TitleScreen, ShowsTheTitleWhileTheFamilyIsChosen) {
  Title title;
  EXPECT_FALSE(title.Show());
  const TestProgram& t = title.t;
  EXPECT_EQ(t.Text(5, 10, 62), std::string(62, kHalfBlock));
  EXPECT_EQ(t.Text(7, 10, 62), "                    Quillonbrooke Company's                   ");
  EXPECT_EQ(t.Text(8, 29, 23), "  ZR FAMILY CALCULATOR ");
  EXPECT_EQ(t.Text(9, 11, 36), "                        Version 1.01");
  EXPECT_EQ(t.Text(11, 10, 62), std::string(62, kRule));
  EXPECT_EQ(t.Text(24, 1, 16), std::string(16, ' '));
  // The notice fills columns 17 to 65 exactly: both its ends are non-blank, and the 16 columns
  // before it and 15 after it are blank.
  const std::string notice = t.Text(24, 17, 49);
  EXPECT_NE(notice.front(), ' ');
  EXPECT_NE(notice.back(), ' ');
  EXPECT_EQ(t.Text(24, 66, 15), std::string(15, ' '));
  EXPECT_EQ(t.Row(25), std::string(80, ' '));

  // The defaults are read before anything is drawn.
  EXPECT_EQ(t.program.settings.calcMethod, 2);
  EXPECT_EQ(t.program.settings.printerPort, 3);
  EXPECT_EQ(t.program.settings.leftMargin, 4);
  EXPECT_EQ(t.program.inputs.customerName, "Title Test");
}

TEST(TitleScreen, TakesItsPaletteFromTheMonitorTypeRead) {
  struct Case {
    const char* monitorType;
    char ground;  // role 1
    char title;   // role 16
  };
  // Just type 1 selects colour; other numbers, in range or not, give monochrome. The high digit of
  // an attribute is the background, so 0x17 is white on blue and 0x71 the reverse.
  const Case cases[] = {{"1", 0x17, 0x71}, {"0", 0x0F, 0x70}, {"2", 0x0F, 0x70}, {"7", 0x0F, 0x70}};
  for (const Case& c : cases) {
    Title title(c.monitorType);
    title.Show();
    SCOPED_TRACE(c.monitorType);
    EXPECT_EQ(title.t.Attributes(24), std::string(80, c.ground));
    EXPECT_EQ(title.t.Attributes(1), std::string(80, c.ground));
    // Index 28 is column 29, where the 23 characters of the title line begin.
    EXPECT_EQ(title.t.Attributes(8).substr(28, 23), std::string(23, c.title));
  }
}

TEST(TitleScreen, NotesTheStartTimeToTheNearestSecond) {
  struct Case {
    double advance;
    std::int32_t startTime;
  };
  // The test clock starts at 36000 seconds. Halves go to the even second: 0.5 stays at 36000,
  // while 1.5 and 2.5 both give 36002.
  const Case cases[] = {{0.4, 36000}, {0.5, 36000}, {0.6, 36001}, {1.5, 36002}, {2.5, 36002}};
  for (const Case& c : cases) {
    Title title;
    title.t.clock.Advance(c.advance);
    title.Show();
    EXPECT_EQ(title.t.program.state.startTime, c.startTime) << c.advance;
  }
}

TEST(TitleScreen, ClearsTheScreenOnceTheFamilyIsLoaded) {
  // Down and Enter pick the second family, the one written with the suffix B, as the two names
  // below confirm.
  Title title("1", "{Down}{Enter}");
  EXPECT_TRUE(title.Show());
  const TestProgram& t = title.t;
  EXPECT_EQ(t.program.rates.familyFiles[1], "ZRSB.DAT");
  EXPECT_EQ(t.program.settings.fcrName, "FCRB");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(t.Attributes(row), std::string(80, 0x17)) << row;
  }
}

TEST(TitleScreen, AMissingOrShortDefaultsFileStopsItBeforeTheTitle) {
  Title missing;
  std::filesystem::remove(missing.t.directory.path() / "DEFAULT.DAT");
  EXPECT_EQ(ErrorNumberOf([&] { missing.Show(); }), kErrorFileNotFound);
  EXPECT_EQ(missing.t.Row(7), std::string(80, ' '));

  Title shortFile;
  const std::string text = shortFile.t.directory.Read("DEFAULT.DAT");
  // Cuts the text just before the last value, so the four before it can be read and the fifth read
  // meets the end of the file.
  shortFile.t.directory.Write("DEFAULT.DAT", text.substr(0, text.find("\"Title Test\"")));
  EXPECT_EQ(ErrorNumberOf([&] { shortFile.Show(); }), kErrorInputPastEnd);
  EXPECT_EQ(shortFile.t.Row(7), std::string(80, ' '));
  // The time is noted after the defaults are read, so a failed read leaves it at 0.
  EXPECT_EQ(shortFile.t.program.state.startTime, 0);
}

}  // namespace
}  // namespace torve
