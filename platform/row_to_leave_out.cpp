/*
 * Picks the screen row whose absence costs least when the terminal is one row short. Blank rows
 * are preferred, then a frame-only edge, then plain distance from the cursor.
 */
#include "platform/row_to_leave_out.h"

#include <cstdlib>

namespace torve {

namespace {

// Code page 437's box-drawing characters, single and double lines (the block
// characters after them are pictures, not frames).
constexpr std::uint8_t kFirstFrameCharacter = 179;
constexpr std::uint8_t kLastFrameCharacter = 218;

// Codes 0 and 255 show as empty cells in code page 437, just as the space does.
bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 255;
}

bool IsFrameLine(std::uint8_t character) {
  return character >= kFirstFrameCharacter && character <= kLastFrameCharacter;
}

bool RowIsBlank(const VideoMemory& video, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (!IsBlank(video.At(row, column).character)) return false;
  }
  return true;
}

bool RowIsFrameOnly(const VideoMemory& video, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    const std::uint8_t character = video.At(row, column).character;
    if (!IsBlank(character) && !IsFrameLine(character)) return false;
  }
  return true;
}

}  // namespace

int RowToLeaveOut(const VideoMemory& video, int cursorRow, int previous) {
  // Keeping the earlier row while it stays blank stops the picture from shifting with each cursor
  // move; a previous of 0 fails the range test.
  if (previous >= 1 && previous <= kScreenRows && previous != cursorRow &&
      RowIsBlank(video, previous)) {
    return previous;
  }
  int farthestBlank = 0;
  int farthest = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row == cursorRow) continue;
    const int distance = std::abs(row - cursorRow);
    // The strict comparison keeps the upper row on a tie: with the cursor on row 13, rows 1 and 25
    // are both 12 away and row 1 stays.
    if (farthest == 0 || distance > std::abs(farthest - cursorRow)) farthest = row;
    if (RowIsBlank(video, row) &&
        (farthestBlank == 0 || distance > std::abs(farthestBlank - cursorRow))) {
      farthestBlank = row;
    }
  }
  if (farthestBlank != 0) return farthestBlank;
  for (const int edge : {1, kScreenRows}) {
    if (edge != cursorRow && RowIsFrameOnly(video, edge)) return edge;
  }
  return farthest;
}

}  // namespace torve
