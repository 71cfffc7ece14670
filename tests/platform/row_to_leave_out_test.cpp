/*
 * Checks which of the 25 rows is given up when one has to go. Each case draws on a fresh screen
 * full of text, then passes the cursor's row and the row left out last time. The expected order is
 * the previous row while it is still blank, then the farthest blank row, then a border on the
 * first or last row, then whichever of those two is farther from the cursor. The cursor's own row
 * is not given up in any case.
 */
#include "platform/row_to_leave_out.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace torve {
namespace {

// A screen with text on every row ("row 1" ... "row 25"), then the rows given
// cleared or drawn over.
struct Screen {
  VideoMemory video;
  // Starting with text everywhere means a case has only the blank rows it clears itself.
  Screen() {
    for (int row = 1; row <= kScreenRows; ++row) Write(row, "row " + std::to_string(row));
  }
  // Covers the full width, padding with spaces, so an empty text clears the row and nothing of the
  // old text stays behind.
  void Write(int row, std::string_view text) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::size_t i = static_cast<std::size_t>(column - 1);
      video.Put(VideoMemory::Offset(row, column),
                static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '), 0x17);
    }
  }
  // The corner goes in column 2 and the line runs from column 3 to the last but one, which leaves
  // both outer columns blank.
  void Frame(int row, std::uint8_t corner, std::uint8_t line) {
    Write(row, "");
    for (int column = 2; column < kScreenColumns; ++column) {
      video.Put(VideoMemory::Offset(row, column), column == 2 ? corner : line, 0x1F);
    }
  }
};

constexpr std::uint8_t kDoubleCorner = 201;  // ╔
constexpr std::uint8_t kDoubleLine = 205;    // ═
constexpr std::uint8_t kSingleCorner = 192;  // └
constexpr std::uint8_t kSingleLine = 196;    // ─
constexpr std::uint8_t kUpperHalfBlock = 223;

TEST(RowToLeaveOut, ABlankRowFirstThenABorderAtTheEdgeThenTheFarthestRow) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*draw)(Screen&);
    int cursorRow;
    // 0 means that no row was left out before; rows count from 1.
    int previous;
    int expected;
  };
  const Case cases[] = {
      {"the only blank row", [](Screen& s) { s.Write(11, ""); }, 3, 0, 11},
      {"the blank row farthest from the cursor",
       [](Screen& s) {
         // From cursor row 3, row 11 is 8 away and row 22 is 19 away, so 22 wins.
         s.Write(11, "");
         s.Write(22, "");
       },
       3, 0, 22},
      {"the row left out before while it stays blank",
       [](Screen& s) {
         // Row 22 is farther, but keeping row 11 stops the choice from jumping between blank rows.
         s.Write(11, "");
         s.Write(22, "");
       },
       3, 11, 11},
      {"the row left out before is no longer blank", [](Screen& s) { s.Write(22, ""); }, 3, 11, 22},
      {"never the cursor's blank row", [](Screen& s) { s.Write(11, ""); }, 11, 11, 25},
      {"a blank row before a top border",
       [](Screen& s) {
         // The border on row 1 is 19 rows from the cursor and blank row 9 only 11, yet the blank
         // row goes first.
         s.Frame(1, kDoubleCorner, kDoubleLine);
         s.Write(9, "");
       },
       20, 0, 9},
      // The chart over the bill fills rows 10 to 25 down to its hours-use
      // labels; the worksheet's top border above it is what can go.
      {"no blank row: the top border",
       [](Screen& s) {
         s.Frame(1, kDoubleCorner, kDoubleLine);
         s.Frame(24, kSingleCorner, kSingleLine);
       },
       6, 0, 1},
      {"no blank row: a bottom border", [](Screen& s) { s.Frame(25, kSingleCorner, kSingleLine); },
       6, 0, 25},
      {"a border inside the screen is not at its edge",
       [](Screen& s) { s.Frame(24, kSingleCorner, kSingleLine); }, 6, 0, 25},
      {"half blocks are a picture, not a frame",
       [](Screen& s) { s.Frame(1, kUpperHalfBlock, kUpperHalfBlock); }, 6, 0, 25},
      {"never the cursor's border row", [](Screen& s) { s.Frame(1, kDoubleCorner, kDoubleLine); },
       1, 0, 25},
      {"no blank row, no border: the farthest from the cursor", [](Screen&) {}, 6, 0, 25},
      {"no blank row, no border, cursor below the middle", [](Screen&) {}, 20, 0, 1},
  };
  for (const Case& c : cases) {
    Screen screen;
    c.draw(screen);
    EXPECT_EQ(RowToLeaveOut(screen.video, c.cursorRow, c.previous), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace torve
