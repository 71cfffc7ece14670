/*
 * Writes number texts through pictures into a screen buffer and compares the resulting cells,
 * character by character and in places attribute by attribute. The fixture holds one buffer that a
 * whole test shares, and its helper writes at a fixed row and column and reads the same stretch
 * back. Rows and columns count from 1 while the row strings count from 0, hence the many
 * subtractions of one. Loops over tables refill the buffer between cases, since a longer earlier
 * number would otherwise show beside a shorter one.
 */
#include "screen/number_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/video_memory.h"

namespace torve {
namespace {

// The two attributes differ from each other and from the filler's 0x07, so a cell's attribute
// tells whether it was written as a literal, as part of the number or not at all.
constexpr int kLiteral = 0x1E;
constexpr int kNumber = 0x4F;
constexpr int kRow = 12;
constexpr int kColumn = 21;
// The visible part is 23 characters long; the blanks bring the picture to 76.
const std::string kLoadFactorPicture = "   Load Factor = ###.#%" + std::string(76 - 23, ' ');

// Every cell starts as '~' so that writes outside the picture show.
class NumberWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { video.Fill(Cell{'~', 0x07}); }

  // The row from `before` cells ahead of the picture's first cell, as wide as
  // the picture plus those cells.
  std::string Written(std::string_view text, std::string_view picture, int before = 0) {
    WriteNumberField(video, text, picture, kLiteral, kNumber, 0, kRow, kColumn);
    // Column 21 is index 20 of the row text, so four cells before the picture start at index 16.
    // `before` may be at most 20, or the offset turns negative and substr throws.
    return video.RowText(kRow).substr(kColumn - 1 - before, picture.size() + before);
  }

  VideoMemory video;
};

TEST_F(NumberWriterTest, LaysNumberTextsIntoPictures) {
  struct Case {
    const char* text;
    std::string picture;
    const char* shown;  // the picture's cells
  };
  // The comma only asks for grouping: " 1234.5" needs one at the end of the whole part to become
  // 1,234.50. Rounding works on the decimal text, half up, so 2.675 gives 2.68 although the
  // nearest double lies below the half. A carry may add a digit, as 999.5 gives 1,000, and a minus
  // stays on a number that rounds to zero.
  const Case cases[] = {
      {" 1234.5", "$$########,.## ", "     $1,234.50 "},
      {" 1234.5", "##########,.## ", "      1,234.50 "},
      {" 0", "########.## ", "       0.00 "},
      {" .5", "########.## ", "       0.50 "},
      {" 2.675", "########.## ", "       2.68 "},
      {" 1.005", "########.## ", "       1.01 "},
      {" 2.674", "########.## ", "       2.67 "},
      {"-.001", "########.## ", "      -0.00 "},
      {"-12.5", "########.## ", "     -12.50 "},
      {" .0123456789", "####.###### ", "   0.012346 "},
      {" 1234567", "##########, ", "  1,234,567 "},
      {" 123456.7", "#######,.##", " 123,456.70"},
      {" 999999.996", "##########,.## ", "  1,000,000.00 "},
      {" 999.5", "#,###", "1,000"},
      {" 1.5D-03", "########.## ", "       0.00 "},
      {" 5D-03", "########.## ", "       0.01 "},
      {" 1.234568E+07", "##########, ", " 12,345,680 "},
      {" 1234.5", "**$####.##", "**$1234.50"},
      {" 5", "**$####.##", "*****$5.00"},
      {" 1234.5", "+####.##", "+1234.50"},
      {"-5", "+###", "  -5"},
      {" 5", "+###", "  +5"},
      {" 5", "x+###", "x  +5"},
      {" .5", "$$.##", "$0.50"},
      {"-.004", "$$##.##", " -$0.00"},
      {" 7", "Total: ##", "Total:  7"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(Written(c.text, c.picture), c.shown) << c.text << " through " << c.picture;
  }
}

TEST_F(NumberWriterTest, WiderNumbersRunOnLeftwards) {
  struct Case {
    const char* text;
    const char* picture;
    int before;
    const char* shown;  // from `before` cells ahead of the picture
  };
  // The last digit keeps its place and the excess goes left: 1234.5 through "#" rounds to 1235,
  // with 5 in the field and 123 in the cells before it. Most cases read one cell more than the
  // number needs, so the leading '~' proves where it stops.
  const Case cases[] = {
      // Eleven digits need 14 cells; the three leftmost land before the field.
      {" 12345678901", "##########, ", 4, "~12,345,678,901 "},
      {" .5", ".##", 1, "~.50"},
      {" .996", ".##", 2, "~1.00"},
      {" 1234.5", "#", 4, "~1235"},
      {" 1234567", "#######,.##", 2, "~1,234,567.00"},
      {"-1234.5", "#", 5, "~-1235"},
      {" 1.5D+17", "##########,.## ", 13, "~150,000,000,000,000,000.00 "},
      // Over the picture's own literal characters too.
      {" 12345.6", "   Load Factor = ###.#%", 0, "   Load Factor 12345.6%"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(Written(c.text, c.picture, c.before), c.shown) << c.text << " through " << c.picture;
  }
}

// NumberFitsField says whether the number keeps to its field (and the room
// before it), as the writer lays it: true exactly when nothing runs on over
// the cells before the field.
TEST_F(NumberWriterTest, NumberFitsFieldTellsWhetherTheNumberRunsOn) {
  // Grouping commas and signs use cells too. "##########,.##" has 11 cells before the point:
  // 999,999,999 fills them, and a minus in front is one too many. One cell of room lets 1,008,355
  // into the eight cells of "#######,".
  const struct {
    const char* text;
    const char* picture;
    int room;
    bool fits;
  } cases[] = {
      {" 999999999.99", "##########,.## ", 0, true},
      {" 1000000000", "##########,.## ", 0, false},
      {" 999999999.996", "##########,.## ", 0, false},  // rounds up to a tenth digit
      {"-99999999.99", "##########,.## ", 0, true},
      {"-999999999.99", "##########,.## ", 0, false},
      {" 9999999.99", "$$########,.## ", 0, true},
      {" 99999999.99", "$$########,.## ", 0, true},
      {" 499999999.95", "$$########,.## ", 0, false},
      {" 999999.99", "#######,.##", 0, true},
      {" 1008355.63", "#######,.##", 0, false},
      {" 1008355.63", "#######,.##", 1, true},
      {" 10083556.3", "#######,.##", 1, false},
      {" 9999.999999", "####.###### ", 0, true},
      {" 1D+200", "####.###### ", 0, false},
      {" .5", "####.###### ", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.picture + " room " + std::to_string(c.room));
    video.Fill(Cell{'~', 0x07});
    const std::string written = Written(c.text, c.picture, 3);
    // Cells farther away than the room must still hold the filler: with room 1 these are the first
    // two of the three read. This judges the fit from what was written, independently of
    // NumberFitsField.
    const bool keptTo = written.substr(0, static_cast<std::size_t>(3 - c.room)) ==
                        std::string(static_cast<std::size_t>(3 - c.room), '~');
    EXPECT_EQ(NumberFitsField(c.text, c.picture, c.room), c.fits);
    EXPECT_EQ(keptTo, c.fits) << written;
  }
}

TEST_F(NumberWriterTest, LoadFactorPictureFillsItsSeventySixCells) {
  // Columns 3 to 78 are the picture's 76 cells, leaving two '~' on either side of an 80-column
  // row. 99.96 rounds to 100.0 and just fills ###.#.
  WriteNumberField(video, " 99.96", kLoadFactorPicture, kLiteral, kNumber, 0, kRow, 3);
  EXPECT_EQ(video.RowText(kRow), "~~   Load Factor = 100.0%" + std::string(53, ' ') + "~~");
}

TEST_F(NumberWriterTest, PictureWithoutFieldWritesNothing) {
  const std::string before = video.RowText(kRow);
  // None of these has a '#', so there is no field, and then even the literal characters stay
  // unwritten.
  for (const char* picture : {"Total due", "$ and * and ,", "", "+$*"}) {
    WriteNumberField(video, " 5", picture, kLiteral, kNumber, 0, kRow, kColumn);
    EXPECT_EQ(video.RowText(kRow), before) << picture;
  }
}

TEST_F(NumberWriterTest, LiteralAndFieldCellsTakeTheirAttributes) {
  WriteNumberField(video, "-5", "ab+###.#c", kLiteral, kNumber, 0, kRow, kColumn);
  EXPECT_EQ(video.RowText(kRow).substr(kColumn - 1, 9), "ab  -5.0c");
  // Reads one cell more on both sides, which must keep the filler's 0x07. The blanks before -5.0
  // belong to the field and take the number's attribute.
  const std::string attributes = video.RowAttributes(kRow).substr(kColumn - 2, 11);
  const std::string expected = std::string(1, '\x07') + std::string(2, kLiteral) +
                               std::string(6, kNumber) + std::string(1, kLiteral) +
                               std::string(1, '\x07');
  EXPECT_EQ(attributes, expected);
}

TEST_F(NumberWriterTest, AttributeKeepKeepsTheScreensColours) {
  video.Fill(Cell{'~', 0x5A});
  // Attribute 255 changes the character but leaves the cell's attribute as it was, for numbers
  // here and for literals below.
  WriteNumberField(video, " 12.5", "= ###.##", kLiteral, 255, 0, kRow, kColumn);
  EXPECT_EQ(video.RowText(kRow).substr(kColumn - 1, 8), "=  12.50");
  const std::string attributes = video.RowAttributes(kRow).substr(kColumn - 1, 8);
  EXPECT_EQ(attributes, std::string(2, kLiteral) + std::string(6, '\x5A'));

  WriteNumberField(video, " 3", "Total ##", 255, kNumber, 0, kRow + 1, kColumn);
  EXPECT_EQ(video.RowText(kRow + 1).substr(kColumn - 1, 8), "Total  3");
  EXPECT_EQ(video.RowAttributes(kRow + 1).substr(kColumn - 1, 8),
            std::string(6, '\x5A') + std::string(2, kNumber));
}

TEST_F(NumberWriterTest, RowsRunOnAndOnlyTheRowsLowByteCounts) {
  // Eleven cells from column 75: six end row 5 and five start row 6.
  WriteNumberField(video, " 1234.5", "Sum ####.##", kLiteral, kNumber, 0, 5, 75);
  EXPECT_EQ(video.RowText(5).substr(74), "Sum 12");
  EXPECT_EQ(video.RowText(6).substr(0, 6), "34.50~");

  WriteNumberField(video, " 42", "##", kLiteral, kNumber, 0, 256 + 7, 1);
  EXPECT_EQ(video.RowText(7).substr(0, 3), "42~");
}

TEST_F(NumberWriterTest, EveryPageNumberAddressesTheOneScreen) {
  for (int page : {-1, 0, 1}) {
    SetUp();
    WriteNumberField(video, " 8", "##", kLiteral, kNumber, page, kRow, kColumn);
    EXPECT_EQ(video.RowText(kRow).substr(kColumn - 1, 2), " 8") << page;
  }
}

// Cells before the start of video memory or past its end are skipped; the
// cells that do exist are written as usual.
TEST_F(NumberWriterTest, WritesOutsideTheBufferAreDropped) {
  // Four of the six digits fall before the first cell. The end of row 25 is checked to show that
  // they do not wrap round to it.
  WriteNumberField(video, " 123456", "##", kLiteral, kNumber, 0, 1, 1);
  EXPECT_EQ(video.RowText(1).substr(0, 3), "56~");
  EXPECT_EQ(video.RowText(25).substr(76), "~~~~");

  // The zeros cover "Big " and run back over all of row 1; the leading 1 would lie far before the
  // buffer.
  WriteNumberField(video, " 1D+99999999999", "Big ##", kLiteral, kNumber, 0, 2, 1);
  EXPECT_EQ(video.RowText(2).substr(0, 7), "000000~");
  EXPECT_EQ(video.RowText(1), std::string(80, '0'));

  WriteNumberField(video, " 7", "##", kLiteral, kNumber, 0, 0, 1);
  WriteNumberField(video, " 7", "##", kLiteral, kNumber, 0, 40, 1);
  EXPECT_EQ(video.RowText(25).substr(76), "~~~~");
  // Row 1 still holds the zeros of the earlier write, so a stray 7 would show.
  EXPECT_EQ(video.At(1, 1).character, '0');
}

TEST_F(NumberWriterTest, OddNumberTextsAreReadWithoutHarm) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // A missing number reads as zero, a lone minus keeps its sign, blanks between digits are
  // skipped, and an exponent too long for an integer still gives zero.
  const Case cases[] = {
      {"", "  0.00"},       {"-", " -0.00"},           {" 1.2345E+02", "123.45"},
      {" 12E-1", "  1.20"}, {" 9.99999E-1", "  1.00"}, {" 5D-99999999999999999999", "  0.00"},
      {" 1 2.3", " 12.30"}, {" 1d2", "100.00"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(Written(c.text, "###.##"), c.shown) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace torve
