#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torve::testing {

// A small ANSI terminal, enough to show what a program's output puts on the
// screen: UTF-8 text of width one, CR, LF, BS, cursor positioning and relative
// motion, erase in display, SGR (bold, underline, blink, inverse, 8 and 16
// colours), the VT100 line-drawing set (ESC ( 0 / ESC ( B, or SO / SI with
// ESC ) 0) and the wrap held back after the last column. Other sequences
// (modes, keypad, cursor style) are read and ignored.
class AnsiEmulator {
 public:
  struct Cell {
    std::string text = " ";    // the character as UTF-8
    bool lineDrawing = false;  // written with the line-drawing set
    int foreground = -1;       // ANSI 0..15, -1 the default
    int background = -1;
    bool bold = false, underline = false, blink = false, reverse = false;
  };

  AnsiEmulator(int rows, int columns);

  void Feed(std::string_view bytes);

  const Cell& At(int row, int column) const;  // from 1
  int cursorRow() const { return row_ + 1; }
  int cursorColumn() const { return column_ + 1; }
  bool cursorVisible() const { return cursorVisible_; }
  // Cells written since the last call (a cell counts once per call).
  int TakeChangedCells();

 private:
  void Put(const std::string& text);
  void Control(unsigned char byte);
  void Csi(std::string_view parameters, char final);
  void Sgr(const std::vector<int>& numbers);
  void Clear(int from, int to);

  int rows_, columns_;
  std::vector<Cell> cells_;
  std::vector<bool> changed_;
  int row_ = 0, column_ = 0;
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  Cell pen_;
  bool g0LineDrawing_ = false, g1LineDrawing_ = false, shiftOut_ = false;
  std::string pending_;  // an incomplete escape sequence or UTF-8 character
};

}  // namespace torve::testing
