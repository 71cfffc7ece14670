/*
 * Moves characters between strings and video memory cell by cell, from an offset worked out once
 * from row and column.
 */
#include "screen/direct_video.h"

namespace torve {

void WriteTextAtCursor(Console& console, std::string_view text, int attribute) {
  VideoMemory& video = console.video();
  int offset = VideoMemory::Offset(console.cursorRow(), console.cursorColumn());
  const auto attributeByte = static_cast<std::uint8_t>(attribute & 0xFF);
  // The test follows the masking, so -1 keeps the colours just as 255 does.
  if (attributeByte != KEEP_ATTRIBUTE) {
    video.PutText(offset, text, attributeByte);
    return;
  }
  for (const char character : text)
    video.PutCharacter(offset++, static_cast<std::uint8_t>(character));
}

void ReadScreenText(const VideoMemory& video, int row, int column, std::string& buffer) {
  // Only the low byte of row counts: 257 reads row 1.
  int offset = VideoMemory::Offset(row & 0xFF, column);
  for (char& character : buffer) {
    character = static_cast<char>(video.AtOffset(offset++).character);
  }
}

}  // namespace torve
