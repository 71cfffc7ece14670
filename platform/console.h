#pragma once

#include <cstdint>
#include <string_view>

#include "platform/video_memory.h"

namespace torve {

// The attribute byte of a foreground (0..15, or 16..31 blinking) on a
// background (0..7; a higher one shows as its dark twin).
std::uint8_t AttributeOf(int foreground, int background);

// The ordinary screen output of the PC: current colours, a cursor, text
// written at the cursor in the current colours.
class Console {
 public:
  explicit Console(VideoMemory& video) : video_(video) {}

  // 0..15, or 16..31 for the same colour blinking.
  void SetForeground(int colour) { foreground_ = colour & 31; }
  void SetBackground(int colour) { background_ = colour & 7; }
  void SetBorder(int colour) { border_ = colour & 15; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int border() const { return border_; }
  // The attribute bytes are meant for a monochrome adapter (light, bright,
  // underline, inverse, blank) rather than a colour one.
  void SetMonochrome(bool monochrome) { monochrome_ = monochrome; }
  bool monochrome() const { return monochrome_; }
  std::uint8_t CurrentAttribute() const;

  // Fills the screen with blanks in the current colours; cursor to row 1, column 1.
  void Clear();
  void Locate(int row, int column);
  // Writes at the cursor in the current colours. The cursor follows the text,
  // wrapping after column 80; with endLine it then goes to column 1 of the next
  // row. Passing row 25 scrolls the screen up.
  void Write(std::string_view text, bool endLine = true);
  // Locate, then Write.
  void WriteAt(int row, int column, std::string_view text, bool endLine = true) {
    Locate(row, column);
    Write(text, endLine);
  }

  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  // Scan lines of the cursor in its character cell; 6 to 7 is an underline.
  void SetCursorShape(int startLine, int endLine) {
    cursorStart_ = startLine;
    cursorEnd_ = endLine;
  }
  // Visible underline cursor at (row, column), as every editor shows it.
  void ShowUnderlineCursorAt(int row, int column);

  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorStartLine() const { return cursorStart_; }
  int cursorEndLine() const { return cursorEnd_; }

  VideoMemory& video() { return video_; }
  const VideoMemory& video() const { return video_; }

 private:
  void NewLine();

  VideoMemory& video_;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  bool monochrome_ = false;
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = false;
  int cursorStart_ = 6;
  int cursorEnd_ = 7;
};

}  // namespace torve
