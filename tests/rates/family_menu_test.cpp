/*
 * Runs ChooseRateFamily against a scripted keyboard and clock, then inspects the screen rows, the
 * cursor and the loaded rates. The menu lists catalogues in the order FindMatchingFiles gives, so
 * expected rows and files are derived from that order and not from the letters. Run() is expected
 * to be false when the keys end without a choice, which leaves the menu on the screen to be
 * examined, and true once a family is loaded. Escape and a directory without catalogues end in a
 * ProgramEnd exception, while bad files end in an error number.
 */
#include "rates/family_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "tests/rates/rate_family_files.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::CatalogueText;
using testing::ErrorNumberOf;
using testing::Padded;
using testing::TestProgram;
using testing::WriteFamily;

constexpr char kRightTriangle = 16;
constexpr char kLeftTriangle = 17;
constexpr char kChosenAttribute = 0x0E;  // role 23, colour palette
constexpr char kOtherAttribute = 0x70;   // role 11, colour palette

// Family X lives in FILX.DAT and names ZRSX.DAT, ... FCRX.DAT, RA-1.DAT, RA-0.DAT.
std::string Tag(const std::string& catalogue) {
  // Takes the fourth character, A from FILA.DAT, so it works only for tags of one character.
  return catalogue.substr(3, 1);
}

// The label has the names without their extension and leaves out RA-0. For FILA.DAT that is "
// ZRSA, ZRMA, ZRLA, ZRHA, FCRA, RA-1", 35 characters filled up to 48.
std::string LabelOf(const std::string& catalogue) {
  const std::string tag = Tag(catalogue);
  return Padded(
      " ZRS" + tag + ", ZRM" + tag + ", ZRL" + tag + ", ZRH" + tag + ", FCR" + tag + ", RA-1", 48);
}

std::string MenuRow(const std::string& label, bool chosen) {
  // String offsets count from 0 and screen columns from 1: the label at offset 16 starts in column
  // 17. Its 48 characters end at offset 63, which leaves one blank between the label and the
  // triangle on either side.
  std::string row(80, ' ');
  row.replace(16, label.size(), label);
  if (chosen) {
    row[14] = kRightTriangle;
    row[65] = kLeftTriangle;
  }
  return row;
}

// Zero times gives an empty script, which tests use to choose the first family with Enter alone.
std::string Repeated(const std::string& keys, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += keys;
  return script;
}

// A program whose directory holds `count` complete families, FILA.DAT on.
struct MenuProgram {
  explicit MenuProgram(int count) {
    t.program.settings.monitorType = 1;
    for (int i = 0; i < count; ++i) {
      // The catalogue and its files share one letter; Tag() relies on this to get from a catalogue
      // name to the names of its files.
      WriteFamily(t.directory, std::string("FIL") + static_cast<char>('A' + i) + ".DAT",
                  std::string(1, static_cast<char>('A' + i)));
    }
    // Taken once, after the families are written. A test that adds a catalogue later and depends
    // on the order must fetch it again.
    order = t.files.FindMatchingFiles("FIL*.DAT");
  }
  bool Run() {
    return t.Run([&] { ChooseRateFamily(t.program); });
  }
  // Slot 1 holds the first name of the catalogue, as slot 0 is not used. An empty text means that
  // no family has been loaded.
  std::string Loaded() const { return t.program.rates.familyFiles[1]; }
  // Families are counted from 1, as the marks in the tests are, hence the - 1.
  std::string FirstFileOf(int family) const { return "ZRS" + Tag(order[family - 1]) + ".DAT"; }

  TestProgram t;
  std::vector<std::string> order;  // the catalogues in directory order, as the menu lists them
};

TEST(FamilyMenuTest, ThreeFamiliesStandOnRows15To17WithTheFirstMarked) {
  MenuProgram menu(3);
  EXPECT_FALSE(menu.Run());

  const TestProgram& t = menu.t;
  EXPECT_EQ(t.Text(13, 22, 40), "Choose a Family of Rates and Press ENTER");
  EXPECT_EQ(t.Row(14), std::string(80, ' '));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(t.Row(14 + i), MenuRow(LabelOf(menu.order[i - 1]), i == 1)) << i;
  }
  // Blank rows directly above and below show that the list has exactly three lines.
  EXPECT_EQ(t.Row(18), std::string(80, ' '));

  const std::string chosen = t.Attributes(15);
  const std::string other = t.Attributes(16);
  EXPECT_EQ(chosen.substr(16, 48), std::string(48, kChosenAttribute));
  EXPECT_EQ(other.substr(16, 48), std::string(48, kOtherAttribute));
  // Only the 48 characters of the label change colour; the triangle cells of the marked row look
  // like those of any other row.
  for (const std::string& attributes : {chosen, other}) {
    EXPECT_EQ(attributes[14], kOtherAttribute);
    EXPECT_EQ(attributes[65], kOtherAttribute);
  }

  EXPECT_TRUE(t.console.cursorVisible());
  EXPECT_EQ(t.console.cursorRow(), 15);
  EXPECT_EQ(t.console.cursorColumn(), 23);
  EXPECT_EQ(t.console.cursorStartLine(), 6);
  EXPECT_EQ(t.console.cursorEndLine(), 7);
}

struct MoveCase {
  const char* keys;
  int marked;
};

TEST(FamilyMenuTest, ArrowsMoveTheMarkAndWrapOtherKeysChangeNothing) {
  // With three families, Up from the first marks the third and three Downs come back to the first.
  // In the last case only the Down counts, so the mark stays on 2.
  const MoveCase cases[] = {
      {"{Down}", 2},
      {"{Up}", 3},
      {"{Up}{Down}", 1},
      {"{Down}{Down}{Down}", 1},
      {"{Down}{Left}{Right}{Home}{End}x{F1}{Tab}", 2},
  };
  for (const MoveCase& c : cases) {
    MenuProgram menu(3);
    menu.t.Keys(c.keys);
    EXPECT_FALSE(menu.Run()) << c.keys;
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(menu.t.Row(14 + i), MenuRow(LabelOf(menu.order[i - 1]), i == c.marked))
          << c.keys << " row " << 14 + i;
    }
    EXPECT_EQ(menu.t.console.cursorRow(), 14 + c.marked) << c.keys;
    // Moving the mark loads nothing; that takes Enter.
    EXPECT_EQ(menu.Loaded(), "") << c.keys;
  }
}

TEST(FamilyMenuTest, EnterLoadsTheMarkedFamily) {
  const MoveCase cases[] = {{"{Enter}", 1}, {"{Up}{Enter}", 3}, {"{Down}{Home}a{Enter}", 2}};
  for (const MoveCase& c : cases) {
    MenuProgram menu(3);
    // Starts at 2 so that the return to 1 after loading can be seen.
    menu.t.program.inputs.selectedRate = 2;
    menu.t.Keys(c.keys);
    ASSERT_TRUE(menu.Run()) << c.keys;
    EXPECT_EQ(menu.Loaded(), menu.FirstFileOf(c.marked)) << c.keys;
    EXPECT_EQ(menu.t.program.inputs.selectedRate, 1);
    EXPECT_FALSE(menu.t.console.cursorVisible());
  }
}

TEST(FamilyMenuTest, EscapeEndsTheProgramWithoutLoading) {
  MenuProgram menu(2);
  // The Enter behind Esc must remain in the queue, which the count of one key left confirms: the
  // menu reads nothing more after Esc.
  menu.t.Keys("{Down}{Esc}{Enter}");
  try {
    ChooseRateFamily(menu.t.program);
    FAIL() << "the menu returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(end.farewell, "");
  }
  EXPECT_EQ(menu.Loaded(), "");
  EXPECT_EQ(menu.t.keyboard.keysLeft(), 1u);
}

TEST(FamilyMenuTest, NoCatalogueEndsTheProgramWithAMessage) {
  TestProgram t("{Enter}");
  // Two near misses of FIL*.DAT, one with the wrong extension and one with a letter before FIL, so
  // neither may count as a catalogue.
  t.directory.Write("FIL.TXT", "");
  t.directory.Write("XFIL1.DAT", "");
  try {
    ChooseRateFamily(t.program);
    FAIL() << "the menu returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.farewell, "No FIL*.DAT files found\n");
  }
  EXPECT_EQ(t.Row(17), Padded(std::string(32, ' ') + "No FIL*.DAT files found", 80));
  EXPECT_EQ(t.keyboard.keysDelivered(), 0);
}

TEST(FamilyMenuTest, OneFamilyLoadsAfterAShortMessageWithoutAKey) {
  // The last two starts carry the pause of 0.3 seconds over midnight, where the time of day falls
  // back to 0. From 86399.9 it ends at about 0.2, so a wait for a time of day of 86400.2 would
  // never finish.
  for (const double startTime : {36000.0, 86399.9, 86399.99}) {
    MenuProgram menu(1);
    menu.t.clock = ScriptedClock(startTime);
    ASSERT_TRUE(menu.Run()) << startTime;
    EXPECT_EQ(menu.t.Text(13, 30, 20), "One moment please...");
    EXPECT_EQ(menu.t.Row(15), std::string(80, ' '));
    EXPECT_EQ(menu.Loaded(), "ZRSA.DAT");
    EXPECT_GE(menu.t.clock.slept(), 0.3) << startTime;
    // The pause may run over by less than one clock tick.
    EXPECT_LT(menu.t.clock.elapsed(), 0.3 + 1 / kClockTicksPerSecond) << startTime;
    EXPECT_FALSE(menu.t.console.cursorVisible());
    EXPECT_EQ(menu.t.keyboard.keysDelivered(), 0);
  }
}

// The lines are cut from the catalogue's names; none of these files exists.
TEST(FamilyMenuTest, MenuLinesFollowTheCatalogueNames) {
  TestProgram t;
  t.directory.Write("FIL1.DAT", CatalogueText({"A.DAT", "B.DAT", "C.DAT", "D.DAT", "E.DAT",
                                               "RA-0.DAT", "RA-0.DAT"}));
  t.directory.Write("FIL2.DAT", CatalogueText({"ZRS.DAT", "ZRM.DAT", "ZRL.DAT", "ZRH.DAT",
                                               "FCR.DAT", "ra-0.dat", "X"}));
  t.directory.Write("FIL3.DAT",
                    CatalogueText({"ZRSMALL.DAT", "ZRMEDIUM.DAT", "ZRLARGE.DAT", "ZRHLF.DAT",
                                   "FCR2026.DAT", "RA-1.DAT", "RA-0.DAT"}));
  // RA-0.DAT is left out in either of the last two places, but only in capitals: ra-0.dat stays,
  // in its own spelling. A name without an extension, such as X, is shown whole. Labels are keyed
  // by catalogue because the directory decides which row each one gets.
  const std::map<std::string, std::string> labels = {
      {"FIL1.DAT", " A, B, C, D, E" + std::string(34, ' ')},
      {"FIL2.DAT", Padded(" ZRS, ZRM, ZRL, ZRH, FCR, ra-0, X", 48)},
      // 49 characters: a line longer than 48 is not shortened.
      {"FIL3.DAT", " ZRSMALL, ZRMEDIUM, ZRLARGE, ZRHLF, FCR2026, RA-1"},
  };
  EXPECT_FALSE(t.Run([&] { ChooseRateFamily(t.program); }));
  const std::vector<std::string> order = t.files.FindMatchingFiles("FIL*.DAT");
  for (int i = 1; i <= 3; ++i) {
    const std::string& label = labels.at(order[i - 1]);
    // Compares as many characters as the label has, so all 49 of the longest one are checked.
    EXPECT_EQ(t.Text(14 + i, 17, static_cast<int>(label.size())), label) << order[i - 1];
  }
}

TEST(FamilyMenuTest, DamagedCatalogueStopsTheMenuBeforeAnyKey) {
  MenuProgram menu(2);
  // The catalogue is one name short. Every catalogue is read to build the lines, so a damaged one
  // raises the error even though the mark stands on another family.
  menu.t.directory.Write("FILC.DAT",
                         CatalogueText({"A.DAT", "B.DAT", "C.DAT", "D.DAT", "E.DAT", "RA-0.DAT"}));
  menu.t.Keys("{Enter}");
  EXPECT_EQ(ErrorNumberOf([&] { ChooseRateFamily(menu.t.program); }), kErrorInputPastEnd);
  EXPECT_EQ(menu.t.keyboard.keysDelivered(), 0);
  EXPECT_EQ(menu.Loaded(), "");
}

TEST(FamilyMenuTest, FamilyWithAMissingFileFailsOnlyWhenChosen) {
  for (const std::string chosen : {"FILA.DAT", "FILZ.DAT"}) {
    MenuProgram menu(1);
    // Only the catalogue of family Z is written. Its names are enough for a menu line, and the
    // missing rate files matter once they are loaded.
    menu.t.directory.Write("FILZ.DAT", CatalogueText(testing::FamilyNames("Z")));
    menu.order = menu.t.files.FindMatchingFiles("FIL*.DAT");
    // Either catalogue may come first in the directory, so the number of Downs is worked out from
    // the order found.
    const int position = menu.order[0] == chosen ? 1 : 2;
    menu.t.Keys(Repeated("{Down}", position - 1) + "{Enter}");
    const int error = ErrorNumberOf([&] { ChooseRateFamily(menu.t.program); });
    if (chosen == "FILA.DAT") {
      EXPECT_EQ(error, 0);
      EXPECT_EQ(menu.Loaded(), "ZRSA.DAT");
    } else {
      EXPECT_EQ(error, kErrorFileNotFound);
      // The failed load leaves no file name behind.
      EXPECT_EQ(menu.Loaded(), "");
    }
  }
}

TEST(FamilyMenuTest, SixOrSevenFamiliesAreAllReachable) {
  // Both counts exceed the five lines in view, so the later families are reached only by
  // scrolling.
  for (const int count : {6, 7}) {
    for (int target = 1; target <= count; ++target) {
      MenuProgram menu(count);
      menu.t.Keys(Repeated("{Down}", target - 1) + "{Enter}");
      ASSERT_TRUE(menu.Run());
      EXPECT_EQ(menu.Loaded(), menu.FirstFileOf(target)) << count << " " << target;
    }
    // Up from the first family wraps to the last, which is out of view at that moment.
    MenuProgram up(count);
    up.t.Keys("{Up}{Enter}");
    ASSERT_TRUE(up.Run());
    EXPECT_EQ(up.Loaded(), up.FirstFileOf(count)) << count;
  }
}

// firstShown is the family on row 15 and marked the one with the triangles, both counted from 1
// through the whole list.
struct ScrollCase {
  const char* keys;
  int firstShown;
  int marked;
};

// Five lines are in view; the list scrolls to keep the marked family among them.
TEST(FamilyMenuTest, SevenFamiliesScrollInFiveLines) {
  // The view moves no further than the mark requires. Five Downs mark family 6 and show 2 to 6.
  // One Up wraps to 7 and shows 3 to 7; four more reach 3 without scrolling, and the next one, to
  // 2, moves the view up by one line.
  const ScrollCase cases[] = {
      {"", 1, 1},
      {"{Down}{Down}{Down}{Down}", 1, 5},
      {"{Down}{Down}{Down}{Down}{Down}", 2, 6},
      {"{Up}", 3, 7},
      {"{Up}{Up}{Up}{Up}{Up}", 3, 3},
      {"{Up}{Up}{Up}{Up}{Up}{Up}", 2, 2},
      {"{Up}{Down}", 1, 1},
  };
  for (const ScrollCase& c : cases) {
    MenuProgram menu(7);
    menu.t.Keys(c.keys);
    EXPECT_FALSE(menu.Run()) << c.keys;
    for (int line = 0; line < 5; ++line) {
      const int family = c.firstShown + line;
      EXPECT_EQ(menu.t.Row(15 + line), MenuRow(LabelOf(menu.order[family - 1]), family == c.marked))
          << c.keys << " row " << 15 + line;
    }
    EXPECT_EQ(menu.t.Row(14), std::string(80, ' ')) << c.keys;
    EXPECT_EQ(menu.t.Row(20), std::string(80, ' ')) << c.keys;
    // With family 6 marked and family 2 on top, the cursor is on row 15 + 6 - 2 = 19.
    EXPECT_EQ(menu.t.console.cursorRow(), 15 + c.marked - c.firstShown) << c.keys;
    EXPECT_EQ(menu.t.console.cursorColumn(), 23) << c.keys;
  }
}

TEST(FamilyMenuTest, SampleFamilyLoads) {
  TestProgram t;
  t.directory.CopySampleData();
  // No keys are scripted: the sample data has a single catalogue, which loads without a choice.
  ASSERT_TRUE(t.Run([&] { ChooseRateFamily(t.program); }));

  const RateData& rates = t.program.rates;
  EXPECT_EQ(rates.familyFiles,
            (std::array<std::string, 8>{"", "ZRSMALL.DAT", "ZRMEDIUM.DAT", "ZRLARGE.DAT",
                                        "ZRHLF.DAT", "FCR2026.DAT", "RA-1.DAT", "RA-0.DAT"}));
  // Rates are numbered from 1, so slot 0 is not looked at.
  for (int rate = 1; rate <= 4; ++rate) EXPECT_FALSE(rates.rateScheduleNames[rate].empty());
  EXPECT_FALSE(t.program.settings.fcrName.empty());
  EXPECT_LE(t.program.settings.fcrName.size(), 6u);
  EXPECT_NE(rates.rateAdjName, "None");
  EXPECT_EQ(rates.rateAdjName.find(", "), std::string::npos);
}

}  // namespace
}  // namespace torve
