/*
 * Turns text and colours into character cells in video memory, keeping the cursor, counted from 1,
 * inside the screen between calls.
 */
#include "platform/console.h"

#include <algorithm>

namespace torve {

std::uint8_t AttributeOf(int foreground, int background) {
  // Bit 4 of the colour moves to bit 7, so 30 on 1 gives 14 | 0x10 | 0x80 = 0x9E.
  const int blink = (foreground & 16) != 0 ? 0x80 : 0;
  return static_cast<std::uint8_t>((foreground & 15) | (background & 7) << 4 | blink);
}

std::uint8_t Console::CurrentAttribute() const {
  return AttributeOf(foreground_, background_);
}

void Console::Clear() {
  video_.Fill(Cell{' ', CurrentAttribute()});
  row_ = 1;
  column_ = 1;
}

void Console::Locate(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
}

void Console::NewLine() {
  column_ = 1;
  if (row_ < kScreenRows) {
    ++row_;
  } else {
    video_.ScrollUp(CurrentAttribute());
  }
}

void Console::Write(std::string_view text, bool endLine) {
  const std::uint8_t attribute = CurrentAttribute();
  for (const char character : text) {
    if (column_ > kScreenColumns) NewLine();
    video_.Put(VideoMemory::Offset(row_, column_), static_cast<std::uint8_t>(character), attribute);
    ++column_;
  }
  // A full row leaves the column at 81. Either branch starts just one new row, so 80 characters
  // with endLine add no blank row.
  if (endLine) {
    NewLine();
  } else if (column_ > kScreenColumns) {
    NewLine();
  }
}

void Console::ShowUnderlineCursorAt(int row, int column) {
  Locate(row, column);
  SetCursorShape(6, 7);
  ShowCursor(true);
}

}  // namespace torve
