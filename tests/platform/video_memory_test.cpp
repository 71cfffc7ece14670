/*
 * Checks the 80 x 25 screen buffer: how rows and columns map to offsets, what happens to writes
 * outside the visible cells, and which operations count as a change. Rows and columns count from
 * 1, offsets from 0.
 */
#include "platform/video_memory.h"

#include <gtest/gtest.h>

namespace torve {
namespace {

// The offset is (row - 1) * 80 + (column - 1), so row 25, column 80 is 24 * 80 + 79 = 1999.
TEST(VideoMemoryTest, CellsAreAddressedRowAfterRow) {
  VideoMemory video;
  EXPECT_EQ(VideoMemory::Offset(1, 1), 0);
  EXPECT_EQ(VideoMemory::Offset(1, 80), 79);
  EXPECT_EQ(VideoMemory::Offset(2, 1), 80);
  EXPECT_EQ(VideoMemory::Offset(25, 80), 1999);
  video.Put(VideoMemory::Offset(3, 79), 'a', 0x1E);
  video.Put(VideoMemory::Offset(3, 79) + 1, 'b', 0x1E);
  video.Put(VideoMemory::Offset(3, 79) + 2, 'c', 0x1F);  // past column 80: row 4, column 1
  EXPECT_EQ(video.At(3, 80), (Cell{'b', 0x1E}));
  EXPECT_EQ(video.At(4, 1), (Cell{'c', 0x1F}));
  // The second cell was never written: a new buffer holds spaces with attribute 7.
  EXPECT_EQ(video.RowText(4).substr(0, 2), "c ");
  EXPECT_EQ(video.RowAttributes(4).substr(0, 2), "\x1F\x07");
}

TEST(VideoMemoryTest, PutCharacterKeepsTheAttribute) {
  VideoMemory video;
  video.Put(10, 'x', 0x4E);
  video.PutCharacter(10, 'y');
  EXPECT_EQ(video.AtOffset(10), (Cell{'y', 0x4E}));
}

// A text that runs past row 25 lands in the slack, which is never shown;
// beyond the slack, and before the first cell, writes are dropped.
TEST(VideoMemoryTest, WritesPastTheEndStayInsideTheBuffer) {
  VideoMemory video;
  video.Fill(Cell{'.', 0x07});
  const int end = VideoMemory::kVisibleCells + VideoMemory::kSlackCells;
  // Starting three cells before the end of the screen puts marks in columns 78 to 80 of row 25,
  // then through the slack and 50 cells beyond it.
  for (int offset = VideoMemory::kVisibleCells - 3; offset < end + 50; ++offset) {
    video.Put(offset, '#', 0x4F);
  }
  for (int offset = -50; offset < 0; ++offset) video.Put(offset, '#', 0x4F);
  video.PutCharacter(end, '#');
  video.PutCharacter(-1, '#');
  EXPECT_EQ(video.RowText(25), std::string(77, '.') + "###");
  EXPECT_EQ(video.RowText(1), std::string(80, '.'));
  EXPECT_EQ(video.AtOffset(VideoMemory::kVisibleCells), (Cell{'#', 0x4F}));
  EXPECT_EQ(video.AtOffset(end - 1), (Cell{'#', 0x4F}));
  // Reading outside the buffer gives a default cell instead of touching other memory.
  EXPECT_EQ(video.AtOffset(end), Cell{});
  EXPECT_EQ(video.AtOffset(-1), Cell{});
}

TEST(VideoMemoryTest, FillAndScrollTouchOnlyTheVisibleScreen) {
  VideoMemory video;
  // This is the first slack cell, just below row 25. Scrolling must not pull it up into the last
  // row, which is filled with blanks in the given attribute.
  video.Put(VideoMemory::kVisibleCells, 'S', 0x07);
  video.Put(VideoMemory::Offset(2, 1), 'B', 0x07);
  video.ScrollUp(0x17);
  EXPECT_EQ(video.At(1, 1).character, 'B');
  EXPECT_EQ(video.At(25, 1), (Cell{' ', 0x17}));
  EXPECT_EQ(video.AtOffset(VideoMemory::kVisibleCells).character, 'S');
  video.Fill(Cell{' ', 0x70});
  EXPECT_EQ(video.At(25, 80), (Cell{' ', 0x70}));
  EXPECT_EQ(video.AtOffset(VideoMemory::kVisibleCells).character, 'S');
}

TEST(VideoMemoryTest, GenerationMovesOnEveryChange) {
  VideoMemory video;
  std::uint64_t before = video.generation();
  video.Put(0, 'a', 7);
  EXPECT_GT(video.generation(), before);
  before = video.generation();
  video.ScrollUp(7);
  EXPECT_GT(video.generation(), before);
  before = video.generation();
  // A dropped write changes nothing, so the generation must stay the same.
  video.Put(-1, 'a', 7);
  EXPECT_EQ(video.generation(), before);
}

}  // namespace
}  // namespace torve
