/*
 * Copies whole rows out of the cells and changes the visible cells in bulk; a bulk change counts
 * as one generation, however many cells it touches.
 */
#include "platform/video_memory.h"

#include <algorithm>

namespace torve {

std::string VideoMemory::RowText(int row) const {
  std::string text(kScreenColumns, ' ');
  for (int column = 1; column <= kScreenColumns; ++column) {
    text[column - 1] = static_cast<char>(At(row, column).character);
  }
  return text;
}

std::string VideoMemory::RowAttributes(int row) const {
  std::string attributes(kScreenColumns, '\0');
  for (int column = 1; column <= kScreenColumns; ++column) {
    attributes[column - 1] = static_cast<char>(At(row, column).attribute);
  }
  return attributes;
}

void VideoMemory::Fill(Cell cell) {
  std::fill(cells_.begin(), cells_.begin() + kVisibleCells, cell);
  ++generation_;
}

void VideoMemory::ScrollUp(std::uint8_t attribute) {
  // The target starts before the source, so copying forward is right for the overlap. Slack cells
  // below row 25 do not scroll into view.
  std::copy(cells_.begin() + kScreenColumns, cells_.begin() + kVisibleCells, cells_.begin());
  std::fill(cells_.begin() + kVisibleCells - kScreenColumns, cells_.begin() + kVisibleCells,
            Cell{' ', attribute});
  ++generation_;
}

}  // namespace torve
