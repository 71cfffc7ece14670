/*
 * Checks the cells DrawWindow leaves on the screen by drawing over a screen of dots, so that both
 * the window and its surroundings can be compared. One test rebuilds all 25 rows for a single
 * window, text and attributes. The other runs a list of windows and looks at the rows that must
 * stay free, the top edge and the end of the shadow.
 */
#include "ui/framed_window.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::Put;
using testing::TestProgram;

// Attribute bytes hold the background in the high four bits and the foreground in the low four:
// 0x74 is 4 on 7.
constexpr std::uint8_t kGround = 0x1E;
constexpr std::uint8_t kBody = 0x74;    // role 17: red on white
constexpr std::uint8_t kRule = 0x70;    // role 2: black on white
constexpr std::uint8_t kShadow = 0x00;  // role 19: black on black

// A screen full of dots, so that every cell the window leaves alone shows.
struct DottedScreen : TestProgram {
  DottedScreen() {
    program.settings.monitorType = 1;
    video.Fill(Cell{'.', kGround});
  }
};

TEST(FramedWindow, OptionsWindowGeometry) {
  DottedScreen s;
  DrawWindow(s.program, 14, 10, 67, 21);

  const std::string dots(80, '.');
  const std::string dotAttributes(80, static_cast<char>(kGround));
  // For corners 14, 10 and 67, 21 the frame reaches one cell further on each side: top edge on row
  // 9, columns 13 to 68, and body down to row 22. The shadow adds column 12 and row 23.
  for (int row = 1; row <= 25; ++row) {
    std::string text = dots;
    std::string attributes = dotAttributes;
    if (row == 9) {
      text = Put(text, 13, std::string(56, '\xDF'));
      attributes = Put(attributes, 13, std::string(56, static_cast<char>(kBody)));
    } else if (row >= 10 && row <= 22) {
      const char fill = row == 11 ? '\xC4' : ' ';
      text = Put(Put(text, 12, " "), 13, std::string(56, fill));
      attributes = Put(Put(attributes, 12, std::string(1, static_cast<char>(kShadow))), 13,
                       std::string(56, static_cast<char>(row == 11 ? kRule : kBody)));
    } else if (row == 23) {
      text = Put(text, 12, std::string(56, ' '));
      attributes = Put(attributes, 12, std::string(56, static_cast<char>(kShadow)));
    }
    EXPECT_EQ(s.Row(row), text) << "row " << row;
    EXPECT_EQ(s.Attributes(row), attributes) << "row " << row;
  }
  EXPECT_EQ(s.console.foreground(), 0);
  EXPECT_EQ(s.console.background(), 0);
}

struct WindowCase {
  const char* screen;
  std::int16_t left, top, right, bottom;
};

TEST(FramedWindow, NoWindowOfTheProgramTouchesTheLastTwoRows) {
  const WindowCase windows[] = {
      {"title", 11, 6, 70, 18}, {"options", 14, 10, 67, 21}, {"print menu", 14, 12, 67, 20},
      {"help", 10, 11, 70, 20}, {"error", 14, 11, 67, 20},
  };
  for (const WindowCase& w : windows) {
    DottedScreen s;
    DrawWindow(s.program, w.left, w.top, w.right, w.bottom);
    EXPECT_EQ(s.Row(1), std::string(80, '.')) << w.screen;
    EXPECT_EQ(s.Row(24), std::string(80, '.')) << w.screen;
    EXPECT_EQ(s.Row(25), std::string(80, '.')) << w.screen;
    // The top edge runs from left - 1 to right + 1, hence right - left + 3 cells: 67 - 14 + 3 =
    // 56.
    EXPECT_EQ(s.Text(w.top - 1, w.left - 1, w.right - w.left + 3),
              std::string(static_cast<std::size_t>(w.right - w.left + 3), '\xDF'))
        << w.screen;
    // The shadow's bottom row ends one column short of the window's right edge.
    EXPECT_EQ(s.video.At(w.bottom + 2, w.right).attribute, kShadow) << w.screen;
    EXPECT_EQ(s.video.At(w.bottom + 2, w.right + 1).character, '.') << w.screen;
  }
}

}  // namespace
}  // namespace torve
