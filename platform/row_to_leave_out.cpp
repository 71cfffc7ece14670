#include "platform/row_to_leave_out.h"

#include <cstdlib>

namespace torve {

namespace {

bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 255;
}

bool RowIsBlank(const VideoMemory& video, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (!IsBlank(video.At(row, column).character)) return false;
  }
  return true;
}

}  // namespace

int RowToLeaveOut(const VideoMemory& video, int cursorRow, int previous) {
  if (previous >= 1 && previous <= kScreenRows && previous != cursorRow &&
      RowIsBlank(video, previous)) {
    return previous;
  }
  int farthestBlank = 0;
  int farthest = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row == cursorRow) continue;
    const int distance = std::abs(row - cursorRow);
    if (farthest == 0 || distance > std::abs(farthest - cursorRow)) farthest = row;
    if (RowIsBlank(video, row) &&
        (farthestBlank == 0 || distance > std::abs(farthestBlank - cursorRow))) {
      farthestBlank = row;
    }
  }
  return farthestBlank != 0 ? farthestBlank : farthest;
}

}  // namespace torve
