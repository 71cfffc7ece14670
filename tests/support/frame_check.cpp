/*
 * Compares the screen an emulator ended up with to the frame that was to be drawn.
 * DifferenceFromFrame walks the cells row by row, lets Expected work out how each should look on
 * the described terminal, and returns a text about the first one that differs. The cursor is
 * looked at only when the cells agree, its position before its visibility.
 */
#include "tests/support/frame_check.h"

#include "platform/terminal_colours.h"

namespace torve::testing {

namespace {

AnsiEmulator::Cell Expected(Cell cell, bool monochrome, const TerminalDescription& description) {
  const FrameCodes& codes = description.codes;
  TerminalStyle style = ShownStyle(cell.attribute, codes.colours, monochrome);
  AnsiEmulator::Cell expected;
  // A hidden cell is expected as a plain blank in default colours, whatever character and colours
  // the frame holds for it.
  if (style.hidden) return expected;
  const TerminalGlyph& glyph = description.glyphs[cell.character];
  expected.text = glyph.bytes;
  expected.lineDrawing = glyph.lineDrawing;
  // Otherwise both colours stay at -1, the default, since no colour is expected from a monochrome
  // frame or a terminal without colours.
  if (!monochrome && codes.colours != 0) {
    expected.foreground = style.foreground;
    expected.background = style.background;
  }
  // A style is expected only where the terminal's codes have it too, so a bold cell on a terminal
  // without bold has to appear plain.
  expected.bold = style.bold && codes.bold;
  expected.underline = style.underline && codes.underline;
  expected.blink = style.blink && codes.blink;
  expected.reverse = style.reverse && codes.reverse;
  return expected;
}

std::string Describe(const AnsiEmulator::Cell& cell) {
  return "'" + cell.text + "'" + (cell.lineDrawing ? " line drawing" : "") + " fg " +
         std::to_string(cell.foreground) + " bg " + std::to_string(cell.background) +
         (cell.bold ? " bold" : "") + (cell.underline ? " underline" : "") +
         (cell.blink ? " blink" : "") + (cell.reverse ? " reverse" : "");
}

// Compares all fields of the emulator's Cell. A field added there must be added here and in
// Describe, or differences in it go unnoticed.
bool Same(const AnsiEmulator::Cell& a, const AnsiEmulator::Cell& b) {
  return a.text == b.text && a.lineDrawing == b.lineDrawing && a.foreground == b.foreground &&
         a.background == b.background && a.bold == b.bold && a.underline == b.underline &&
         a.blink == b.blink && a.reverse == b.reverse;
}

}  // namespace

std::string DifferenceFromFrame(const AnsiEmulator& emulator, const Frame& frame,
                                const TerminalDescription& description) {
  // The frame sets the range, so the emulator has to be at least as large; At throws for an index
  // outside its grid.
  for (int row = 1; row <= frame.rows; ++row) {
    for (int column = 1; column <= frame.columns; ++column) {
      const Cell cell =
          frame.cells[static_cast<std::size_t>((row - 1) * frame.columns + column - 1)];
      if (row == frame.rows && column == frame.columns && description.codes.scrollsAtLastCell &&
          description.codes.autoMarginsOff.empty()) {
        continue;  // such a terminal cannot show its last cell
      }
      const AnsiEmulator::Cell expected = Expected(cell, frame.monochrome, description);
      const AnsiEmulator::Cell& shown = emulator.At(row, column);
      if (!Same(expected, shown)) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) + ": shows " +
               Describe(shown) + ", expected " + Describe(expected);
      }
    }
  }
  // Where a hidden cursor stands does not matter, so its position is not compared.
  if (frame.cursor.look != CursorLook::kHidden &&
      (emulator.cursorRow() != frame.cursor.row ||
       emulator.cursorColumn() != frame.cursor.column)) {
    return "cursor at " + std::to_string(emulator.cursorRow()) + "," +
           std::to_string(emulator.cursorColumn()) + ", expected " +
           std::to_string(frame.cursor.row) + "," + std::to_string(frame.cursor.column);
  }
  if (emulator.cursorVisible() != (frame.cursor.look != CursorLook::kHidden)) {
    return std::string("cursor ") + (emulator.cursorVisible() ? "shown" : "hidden");
  }
  return "";
}

}  // namespace torve::testing
