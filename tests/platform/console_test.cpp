/*
 * Checks the text console against the video memory it writes to: colours become attribute bytes,
 * and text runs from the cursor across 25 rows of 80 columns, wrapping and scrolling at the edges.
 * Write ends the line unless its second argument is false, and much here depends on where that
 * leaves the cursor. Each test builds a fresh VideoMemory and Console, so no state passes between
 * them.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

namespace torve {
namespace {

std::string Row(const VideoMemory& video, int row) {
  return video.RowText(row);
}

// Fills a text with blanks to the full 80 columns, so a comparison with a whole row also proves
// that nothing stands behind the text.
std::string Padded(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

TEST(ConsoleTest, ColoursMakeTheAttribute) {
  struct Case {
    int foreground;
    int background;
    std::uint8_t attribute;
  };
  // The background goes into the high digit: 14 on 1 is 0x1E. Foregrounds from 16 up set the blink
  // bit and use the remainder as colour: 17 on 7 is 0x80 + 0x70 + 1 = 0xF1.
  const Case cases[] = {
      {7, 0, 0x07},  {14, 1, 0x1E}, {0, 7, 0x70},  {15, 1, 0x1F},
      {16, 0, 0x80}, {17, 7, 0xF1}, {30, 1, 0x9E}, {31, 7, 0xFF},
  };
  for (const Case& c : cases) {
    VideoMemory video;
    Console console(video);
    console.SetForeground(c.foreground);
    console.SetBackground(c.background);
    EXPECT_EQ(console.CurrentAttribute(), c.attribute) << c.foreground << " on " << c.background;
    console.Locate(3, 4);
    console.Write("x", false);
    EXPECT_EQ(video.At(3, 4), (Cell{'x', c.attribute}));
  }
}

TEST(ConsoleTest, ClearFillsWithTheBackgroundAndHomesTheCursor) {
  VideoMemory video;
  Console console(video);
  console.Locate(10, 10);
  console.Write("left over");
  console.SetForeground(14);
  console.SetBackground(1);
  // Clear uses the colours set just before it, which is why blank cells also carry foreground 14.
  console.Clear();
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(video.RowText(row), std::string(80, ' '));
    EXPECT_EQ(video.RowAttributes(row), std::string(80, '\x1E'));
  }
}

TEST(ConsoleTest, LocateKeepsTheCursorOnTheScreen) {
  VideoMemory video;
  Console console(video);
  // Row and column are clamped separately to 1 to 25 and 1 to 80, so 0 becomes 1 and 100 becomes
  // 80.
  console.Locate(0, 100);
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 80);
  console.Locate(30, -3);
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST(ConsoleTest, TextPastColumn80GoesOnInTheNextRow) {
  VideoMemory video;
  Console console(video);
  console.Locate(4, 78);
  // Columns 78 to 80 take ABC; DE follows in row 5 and leaves the cursor in column 3.
  console.Write("ABCDE", false);
  EXPECT_EQ(Row(video, 4).substr(77), "ABC");
  EXPECT_EQ(Row(video, 5).substr(0, 3), "DE ");
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 3);
}

// A text that ends exactly at column 80 leaves the cursor at the start of the
// next row even without a line end, and writes nothing there.
TEST(ConsoleTest, TextEndingAtColumn80MovesTheCursorToTheNextRow) {
  VideoMemory video;
  Console console(video);
  console.Locate(4, 71);
  console.Write("0123456789", false);
  EXPECT_EQ(Row(video, 4).substr(70), "0123456789");
  EXPECT_EQ(Row(video, 5), Padded(""));
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 1);
  console.Write("next", false);
  EXPECT_EQ(Row(video, 5), Padded("next"));
}

TEST(ConsoleTest, LineEnd) {
  VideoMemory video;
  Console console(video);
  console.Locate(2, 5);
  console.Write("one");
  EXPECT_EQ(console.cursorRow(), 3);
  EXPECT_EQ(console.cursorColumn(), 1);
  // A text that fills its row to column 80 moves down one row, not two.
  console.Write(std::string(80, '='));
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 1);
  console.Write("same row", false);
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 9);
}

TEST(ConsoleTest, LineEndOnRow25ScrollsTheScreenUp) {
  VideoMemory video;
  Console console(video);
  console.Locate(1, 1);
  // The line ends on rows 1 and 24 do not scroll. The one on row 25 does, once: "first row"
  // disappears, "row 24" moves to 23 and "last row" to 24.
  console.Write("first row");
  console.Locate(24, 1);
  console.Write("row 24");
  console.SetBackground(1);
  console.Locate(25, 1);
  console.Write("last row");
  EXPECT_EQ(Row(video, 1), Padded(""));
  EXPECT_EQ(Row(video, 23), Padded("row 24"));
  EXPECT_EQ(Row(video, 24), Padded("last row"));
  EXPECT_EQ(Row(video, 25), Padded(""));
  EXPECT_EQ(video.RowAttributes(25), std::string(80, '\x17'));  // the new row in the colours
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST(ConsoleTest, TextRunningOffRow25ScrollsAndGoesOn) {
  VideoMemory video;
  Console console(video);
  console.Locate(25, 79);
  // WX fills row 25 to its end. The screen then moves up one row before YZ is written at the start
  // of the new one.
  console.Write("WXYZ", false);
  EXPECT_EQ(Row(video, 24).substr(78), "WX");
  EXPECT_EQ(Row(video, 25), Padded("YZ"));
}

TEST(ConsoleTest, CursorVisibilityAndShape) {
  VideoMemory video;
  Console console(video);
  EXPECT_FALSE(console.cursorVisible());
  console.ShowUnderlineCursorAt(12, 40);
  EXPECT_TRUE(console.cursorVisible());
  EXPECT_EQ(console.cursorRow(), 12);
  EXPECT_EQ(console.cursorColumn(), 40);
  EXPECT_EQ(console.cursorStartLine(), 6);
  EXPECT_EQ(console.cursorEndLine(), 7);
  console.SetCursorShape(0, 7);
  EXPECT_EQ(console.cursorStartLine(), 0);
  console.ShowCursor(false);
  EXPECT_FALSE(console.cursorVisible());
  EXPECT_EQ(console.cursorRow(), 12);  // hiding does not move it
}

}  // namespace
}  // namespace torve
