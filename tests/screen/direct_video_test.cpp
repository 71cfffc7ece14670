/*
 * Writes text into video memory from a console's cursor position and reads it back, as plain
 * characters or as cells with their attribute. Rows and columns count from 1 but RowText gives a
 * string counting from 0, so column 75 is substr(74). The tests cover text that runs on to the
 * next row, attributes that are kept, and the end of the buffer.
 */
#include "screen/direct_video.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/video_memory.h"

namespace torve {
namespace {

TEST(DirectVideo, WritesFromTheCursorWithoutMovingIt) {
  VideoMemory video;
  Console console(video);
  console.Locate(10, 75);
  WriteTextAtCursor(console, "ABCDEFGHIJ", 0x1F);
  // Six letters fill columns 75 to 80 and the other four go on at the start of row 11.
  EXPECT_EQ(video.RowText(10).substr(74), "ABCDEF");
  EXPECT_EQ(video.RowText(11).substr(0, 5), "GHIJ ");
  EXPECT_EQ(video.At(11, 4).attribute, 0x1F);
  EXPECT_EQ(video.At(11, 5).attribute, 0x07);
  EXPECT_EQ(console.cursorRow(), 10);
  EXPECT_EQ(console.cursorColumn(), 75);

  std::string buffer(10, '?');
  ReadScreenText(video, 10, 75, buffer);
  EXPECT_EQ(buffer, "ABCDEFGHIJ");
}

TEST(DirectVideo, KeepAttributeChangesOnlyTheCharacters) {
  VideoMemory video;
  Console console(video);
  console.Locate(3, 1);
  WriteTextAtCursor(console, "xy", 0x4E);
  WriteTextAtCursor(console, "ab", KEEP_ATTRIBUTE);
  EXPECT_EQ(video.At(3, 1), (Cell{'a', 0x4E}));
  EXPECT_EQ(video.At(3, 2), (Cell{'b', 0x4E}));
  // An empty text changes nothing, not even the attribute of the cell under the cursor.
  WriteTextAtCursor(console, "", 0x70);
  EXPECT_EQ(video.At(3, 1), (Cell{'a', 0x4E}));
}

TEST(DirectVideo, ReadsTheCharactersOfARowWithoutAttributes) {
  VideoMemory video;
  Console console(video);
  console.SetForeground(14);
  console.SetBackground(1);
  console.Locate(10, 1);
  console.Write(std::string(80, '-'), false);
  console.Locate(10, 3);
  console.Write("Total", false);
  // The buffer's length decides how much is read: 77 characters from column 3 end at column 79.
  std::string captured(77, '\0');
  ReadScreenText(video, 10, 3, captured);
  EXPECT_EQ(captured.size(), 77u);
  EXPECT_EQ(captured, "Total" + std::string(72, '-'));
  std::string last(80, '\0');
  ReadScreenText(video, 25, 1, last);
  EXPECT_EQ(last, std::string(80, ' '));
}

TEST(DirectVideo, WritesPastTheLastRowNeverLeaveTheBuffer) {
  VideoMemory video;
  Console console(video);
  console.Locate(25, 70);
  // Eleven cells are left in row 25 from column 70, so the text is longer than those and the slack
  // cells together.
  WriteTextAtCursor(console, std::string(VideoMemory::kSlackCells + 200, 'Z'), 0x07);
  EXPECT_EQ(video.RowText(25).substr(69), std::string(11, 'Z'));
  EXPECT_EQ(video.RowText(24), std::string(80, ' '));
}

}  // namespace
}  // namespace torve
