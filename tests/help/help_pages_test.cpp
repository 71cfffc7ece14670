/*
 * Drives the help screens with scripted keys and checks what stands on the screen each time the
 * program waits for the next key. A worksheet with a drawn bill is the starting point, a recorder
 * hooked to its keyboard collects the pages, and the tests compare text, colours and the way out.
 * The recorder has to be hooked up before the help runs, because pages are captured only while it
 * waits.
 */
#include "help/help_pages.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "billing/recalculate.h"
#include "tests/support/test_program.h"
#include "ui/colour_roles.h"
#include "ui/main_screen.h"

namespace torve {
namespace {

using testing::Padded;
using testing::TestProgram;

// A worksheet with its bill on screen; the rate data are left empty.
struct Worksheet : TestProgram {
  // Fills the inputs directly instead of typing them, and in the same way for each instance, so
  // two fresh worksheets can be compared row by row.
  Worksheet() {
    program.settings.monitorType = 1;
    program.inputs.billingDemandText = "100";
    program.inputs.billingDemandKw = 100;
    program.inputs.energyText = "30000";
    program.inputs.energyKwh = 30000;
    SetColourRole(program, ROLE_MAIN_TEXT);
    console.Clear();
    DrawMainScreen(program);
    RecalculateBill(program);
  }
  // Queues the keys before the help starts. The result is true when a key made the help return,
  // and false when the keys ran out while it was still waiting.
  bool Help(std::string_view keys) {
    Keys(keys);
    return Run([&] { ShowHelp(program); });
  }
};

// Rows 13 to 18 and 20 each time help waits for a key.
struct Pages {
  // The callback keeps the address of this object and of the worksheet, so neither may be moved or
  // destroyed while keys are still being read.
  explicit Pages(Worksheet& w) {
    w.keyboard.OnWait([this, &w](int) {
      // The array has 21 places so that it can be indexed by screen row; places 0 to 12 stay
      // empty.
      std::array<std::string, 21> rows{};
      for (int row = 13; row <= 20; ++row) rows[row] = w.Text(row, 12, 57);
      seen.push_back(rows);
    });
  }
  // One entry for each wait, the first taken before any key is used, so n page turns leave n + 1
  // entries.
  std::vector<std::array<std::string, 21>> seen;
};

TEST(HelpPages, SpaceWalksThroughTheEightPagesAndBackToTheIndex) {
  Worksheet w;
  Pages pages(w);
  EXPECT_FALSE(w.Help("{Space}{Space}{Space}{Space}{Space}{Space}{Space}{Space}"));
  const char* headings[] = {"INDEX:",
                            "OVERVIEW:",
                            "RUNNING THE PROGRAM:",
                            "SETTING UP THE OPTIONS:",
                            "ENTERING DATA:",
                            "PRINTING OUT THE RESULTS:",
                            "CREDITS:",
                            "MORE WORKSHEET KEYS:",
                            "INDEX:"};
  ASSERT_EQ(pages.seen.size(), 9u);
  for (std::size_t i = 0; i < pages.seen.size(); ++i) {
    const auto& rows = pages.seen[i];
    EXPECT_EQ(rows[13], Padded(headings[i], 57)) << i;
    // The ninth entry, i = 8, gives 8 % 8 + 1 = 1: the walk has wrapped round to the index.
    EXPECT_EQ(rows[20].substr(0, 11), "PAGE " + std::to_string(i % 8 + 1) + " of 8") << i;
  }

  const auto& index = pages.seen[0];
  EXPECT_EQ(index[14], std::string(57, ' '));
  EXPECT_EQ(index[15], Padded("         Overview...Page 2       Data Entry......5", 57));
  EXPECT_EQ(index[17], Padded("         Options.........4       Credits.........7", 57));
  EXPECT_EQ(index[18], Padded("         More Keys.......8", 57));
  EXPECT_EQ(index[20], "PAGE 1 of 8      PRESS SPACE TO CONTINUE        ESC: QUIT");
  EXPECT_EQ(pages.seen[3][18], Padded("changes permanently.  Fuel info is saved temporarily!", 57));
  const auto& credits = pages.seen[6];
  // These two rows only have to hold something; their wording is left open.
  EXPECT_NE(credits[14], std::string(57, ' '));
  EXPECT_NE(credits[15], std::string(57, ' '));
  EXPECT_EQ(credits[16], Padded("customers.  I welcome any comments or suggestions for", 57));
  EXPECT_EQ(credits[18], Padded("you encounter during use.  Thanks!", 57));
  EXPECT_EQ(w.Text(11, 26, 28), "HELP and PROGRAM INFORMATION");
}

// What a user looks for in F1: how the program starts here (a command in the
// data folder, no DOS prompt), where a PDF goes, and the keys the key bar does
// not show.
TEST(HelpPages, ThePagesSayHowToStartWhereThePdfGoesAndEveryKey) {
  Worksheet w;
  Pages pages(w);
  EXPECT_FALSE(w.Help("{Space}{Space}{Space}{Space}{Space}{Space}{Space}"));
  ASSERT_EQ(pages.seen.size(), 8u);
  // Joins the body rows of a page without its heading. Pages count from 0 here, so text(2) is page
  // 3. The line end after each row means that a word broken across two rows is not found.
  const auto text = [&pages](std::size_t page) {
    std::string all;
    for (int row = 14; row <= 18; ++row) all += pages.seen[page][row] + "\n";
    return all;
  };
  const std::string running = text(2);
  EXPECT_EQ(running.find("DOS"), std::string::npos) << running;
  EXPECT_NE(running.find("type 'torve'"), std::string::npos) << running;
  EXPECT_NE(running.find("data/"), std::string::npos) << running;
  const std::string printing = text(5);
  EXPECT_NE(printing.find("PDF"), std::string::npos) << printing;
  EXPECT_NE(printing.find("TEMP.PDF"), std::string::npos) << printing;
  std::string all;
  for (std::size_t page = 0; page < pages.seen.size(); ++page) all += text(page);
  for (const char* key : {"F2", "F5", "F7", "F8", "F9", "Ctrl+F4"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
}

TEST(HelpPages, KeyNamesAndHeadingsStandOutFromTheText) {
  Worksheet w;
  // With no keys the help stops at its first wait, which leaves the index on the screen.
  w.Help("");
  const char key = 0x71;   // role 16: blue on white
  const char text = 0x70;  // role 10: black on white
  // Attributes counts columns from 0 and Text from 1, so offset 11 is column 12, where the help
  // text begins.
  EXPECT_EQ(w.Attributes(13).substr(11, 57), std::string(57, key));
  EXPECT_EQ(w.Attributes(14).substr(11, 57), std::string(57, text));
  // In the bottom line "SPACE" starts 23 characters in and "ESC:" 48, which gives the offsets 11 +
  // 23 = 34 and 11 + 48 = 59.
  EXPECT_EQ(w.Attributes(20).substr(34, 5), std::string(5, key));
  EXPECT_EQ(w.Attributes(20).substr(59, 4), std::string(4, key));
  EXPECT_EQ(w.Attributes(20).substr(64, 4), std::string(4, text));
}

TEST(HelpPages, EscF10AndCapitalDLeaveAnyOtherKeyTurnsThePage) {
  struct Case {
    const char* key;
    bool leaves;
  };
  // Each key is pressed on page 2, so a turned page must be page 3, which cannot be confused with
  // a return to the index.
  const Case cases[] = {{"{Esc}", true},   {"{F10}", true},    {"D", true},
                        {"d", false},      {"{Enter}", false}, {"{F1}", false},
                        {"{Down}", false}, {"{x27}", false},   {"x", false}};
  for (const Case& c : cases) {
    Worksheet w;
    Pages pages(w);
    EXPECT_EQ(w.Help(std::string("{Space}") + c.key), c.leaves) << c.key;
    if (!c.leaves) {
      EXPECT_EQ(pages.seen.back()[13], Padded("RUNNING THE PROGRAM:", 57)) << c.key;
    }
  }
}

TEST(HelpPages, LeavingReportsEscapeAndRedrawsTheBill) {
  Worksheet reference;
  Worksheet w;
  // Starting from another key proves that the help itself sets lastKey, and that leaving by F10 is
  // reported as Escape too.
  w.program.state.lastKey = KEY_F1;
  EXPECT_TRUE(w.Help("{Space}{Space}{F10}"));
  EXPECT_EQ(w.program.state.lastKey, KEY_ESCAPE);
  // The reference worksheet never opened the help, so any text or colour left behind shows as a
  // difference.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(w.Row(row), reference.Row(row)) << row;
    EXPECT_EQ(w.Attributes(row), reference.Attributes(row)) << row;
  }

  // The help always opens on its index.
  Pages pages(w);
  // The run above left from page 3, so a remembered page would show up here.
  w.Help("");
  EXPECT_EQ(pages.seen.back()[13], Padded("INDEX:", 57));
}

}  // namespace
}  // namespace torve
