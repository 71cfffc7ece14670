/*
 * Checks the bytes that FrameWriter sends to a terminal for a frame of cells. Most tests use fixed
 * codes and one-byte glyphs and compare exact sequences. The writer remembers what it has drawn,
 * so they render once, change the Screen and look at the second result, which holds only the
 * difference. The last test judges by effect instead: an emulator reads random frames for several
 * real terminals and must show the same cells.
 */
#include "platform/frame_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal_description.h"
#include "tests/support/ansi_emulator.h"
#include "tests/support/frame_check.h"

namespace torve {
namespace {

using testing::AnsiEmulator;
using testing::DifferenceFromFrame;

// An xterm of 16 colours in UTF-8, spelled out, so that the expected bytes are plain.
FrameCodes XtermCodes() {
  FrameCodes codes;
  codes.colours = 16;
  codes.bold = codes.blink = codes.reverse = codes.underline = true;
  codes.lineDrawingOn = "\x1b(0";
  codes.lineDrawingOff = "\x1b(B";
  codes.clearScreen = "\x1b[H\x1b[2J";
  codes.cursorHidden = "\x1b[?25l";
  codes.cursorUnderline = "\x1b[?25h";
  codes.cursorBlock = "\x1b[?25h\x1b[?12h";
  return codes;
}

std::array<TerminalGlyph, 256> AsciiGlyphs() {
  std::array<TerminalGlyph, 256> glyphs;
  for (int code = 0; code < 256; ++code) {
    // Codes outside 32 to 126 become a question mark, so every cell is one byte and the expected
    // strings read as typed.
    glyphs[code].bytes = std::string(1, code >= 32 && code < 127 ? static_cast<char>(code) : '?');
  }
  return glyphs;
}

// Cells lie row after row, while rows and columns count from 1: Put(3, 10) starts at index 2 * 80
// + 9 = 169. The attribute 0x17 has foreground 7 in its low digit and background 1 in its high
// digit, sent as 37;44.
struct Screen {
  std::vector<Cell> cells = std::vector<Cell>(kScreenRows * kScreenColumns, Cell{' ', 0x17});
  CursorPlace cursor{1, 1, CursorLook::kHidden};
  bool monochrome = false;

  void Put(int row, int column, std::string_view text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      cells[(row - 1) * kScreenColumns + column - 1 + i] =
          Cell{static_cast<std::uint8_t>(text[i]), attribute};
    }
  }
  Frame frame() const {
    Frame frame;
    frame.cells = cells;
    frame.cursor = cursor;
    frame.monochrome = monochrome;
    return frame;
  }
};

// Bytes of the second frame after the first.
std::string SecondFrame(Screen& screen, const std::function<void(Screen&)>& change) {
  FrameWriter writer(XtermCodes(), AsciiGlyphs());
  // These bytes are dropped, but they leave the colours of 0x17 in force, which is why the
  // expected strings seldom name them.
  writer.Render(screen.frame());
  change(screen);
  return std::string(writer.Render(screen.frame()));
}

TEST(FrameWriterTest, SendsOnlyWhatChangedWithTheShortestMotion) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> change;
    std::string bytes;
  };
  const Case cases[] = {
      {"nothing", [](Screen&) {}, ""},
      {"a character typed at the cursor, the cursor after it",
       [](Screen& s) {
         s.Put(3, 10, "7", 0x17);
         // Writing the 7 leaves the terminal's cursor in column 11 already, so only the code that
         // shows it follows.
         s.cursor = {3, 11, CursorLook::kUnderline};
       },
       "\x1b[3;10H7\x1b[?25h"},
      {"one more character in the same colours",
       [](Screen& s) {
         s.Put(3, 10, "7", 0x17);
         s.Put(3, 11, "5", 0x17);
         s.cursor = {3, 12, CursorLook::kHidden};
       },
       "\x1b[3;10H75"},
      {"a colour change: one combined sequence, no reset at the end",
       [](Screen& s) { s.Put(5, 1, "AB", 0x4E); }, "\x1b[5H\x1b[1;93;41mAB"},
      {"back to plain colours from bold: a reset and the colours",
       [](Screen& s) {
         // Blue stays in force, so bright white needs only 1;97. Leaving bold takes a reset, which
         // drops the colours too, and both are sent again.
         s.Put(5, 1, "A", 0x1F);
         s.Put(5, 2, "B", 0x17);
       },
       "\x1b[5H\x1b[1;97mA\x1b[0;37;44mB"},
      {"a short gap is rewritten, a long one skipped",
       [](Screen& s) {
         // Two blanks are shorter than a motion of four bytes; the 35 columns from 5 to 40 are
         // not.
         s.Put(2, 1, "A", 0x17);
         s.Put(2, 4, "B", 0x17);
         s.Put(2, 40, "C", 0x17);
       },
       "\x1b[2HA  B\x1b[35CC"},
      {"the next row below by a line feed",
       [](Screen& s) {
         s.Put(7, 20, "X", 0x17);
         s.Put(8, 21, "Y", 0x17);
       },
       "\x1b[7;20HX\nY"},
      {"the start of the next row, then a place above",
       [](Screen& s) {
         // Return, line feed and one step right take five bytes, against seven for the full
         // address of row 10, column 2.
         s.Put(9, 30, "X", 0x17);
         s.Put(10, 2, "Y", 0x17);
         s.cursor = {8, 31, CursorLook::kUnderline};
       },
       "\x1b[9;30HX\r\n\x1b[CY\x1b[8;31H\x1b[?25h"},
  };
  for (const Case& c : cases) {
    Screen screen;
    EXPECT_EQ(SecondFrame(screen, c.change), c.bytes) << c.what;
  }
}

TEST(FrameWriterTest, FirstFrameClearsAndResizeRepaints) {
  Screen screen;
  FrameWriter writer(XtermCodes(), AsciiGlyphs());
  const std::string first(writer.Render(screen.frame()));
  // The terminal's state is unknown at first, so line drawing and attributes are reset before the
  // clear. rfind with position 0 tests for a prefix.
  EXPECT_EQ(first.rfind("\x1b(B\x1b[m\x1b[H\x1b[2J\x1b[37;44m", 0), 0u);
  EXPECT_EQ(first.substr(first.size() - 6), "\x1b[?25l");
  writer.Invalidate();
  EXPECT_EQ(writer.Render(screen.frame()), first) << "after a resize the screen is drawn anew";
}

TEST(FrameWriterTest, MonochromeShowsNoColour) {
  Screen screen;
  screen.monochrome = true;
  FrameWriter writer(XtermCodes(), AsciiGlyphs());
  writer.Render(screen.frame());
  screen.Put(1, 1, "a", 0x1E);  // yellow on blue: bright on a monochrome adapter
  screen.Put(1, 2, "b", 0x70);  // inverse
  screen.Put(1, 3, "c", 0x01);  // underlined
  // An attribute of 0 hides its character: a space goes out instead of the d, after a reset that
  // ends the underline.
  screen.Put(1, 4, "d", 0x00);  // blank
  screen.Put(1, 5, "e", 0xF0);  // inverse, blinking
  EXPECT_EQ(writer.Render(screen.frame()), "\x1b[H\x1b[1ma\x1b[0;7mb\x1b[0;4mc\x1b[m \x1b[5;7me");
}

TEST(FrameWriterTest, LastCellOfATerminalThatWouldScroll) {
  FrameCodes codes = XtermCodes();
  codes.scrollsAtLastCell = true;
  codes.autoMarginsOff = "\x1b[?7l";
  codes.autoMarginsOn = "\x1b[?7h";
  Screen screen;
  FrameWriter writer(codes, AsciiGlyphs());
  writer.Render(screen.frame());
  // The last cell is written with automatic margins off, and they come back on right after it.
  screen.Put(25, 80, "#", 0x17);
  EXPECT_EQ(writer.Render(screen.frame()), "\x1b[25;80H\x1b[?7l#\x1b[?7h");
  screen.Put(25, 80, "%", 0x4E);
  EXPECT_EQ(writer.Render(screen.frame()), "\x1b[25;80H\x1b[?7l\x1b[1;93;41m%\x1b[?7h")
      << "in colours of its own";
  codes.autoMarginsOff.clear();
  codes.autoMarginsOn.clear();
  FrameWriter without(codes, AsciiGlyphs());
  without.Render(screen.frame());
  screen.Put(25, 80, "$", 0x17);
  EXPECT_EQ(without.Render(screen.frame()), "") << "left out rather than scroll the screen";
}

// Glyphs of 1 to 13 bytes over rows far wider than a screen: every cell's bytes in order,
// whether a glyph fits the writer's inline copy or not.
TEST(FrameWriterTest, WritesGlyphsOfAnyLengthAcrossWideRows) {
  std::array<TerminalGlyph, 256> glyphs;
  for (int code = 0; code < 256; ++code) {
    glyphs[code].bytes = std::string(1 + code % 13, static_cast<char>('a' + code % 26));
  }
  constexpr int kRows = 2;
  constexpr int kColumns = 300;
  std::vector<Cell> cells(kRows * kColumns);
  std::string rows[kRows];
  for (int i = 0; i < kRows * kColumns; ++i) {
    // Since 7 and 256 share no factor, any 256 cells in a row use every glyph once. One attribute
    // throughout keeps colour codes out of the rows.
    cells[i] = Cell{static_cast<std::uint8_t>(i * 7 % 256), 0x07};
    rows[i / kColumns] += glyphs[cells[i].character].bytes;
  }
  Frame frame;
  frame.rows = kRows;
  frame.columns = kColumns;
  frame.cells = cells;
  FrameWriter writer(XtermCodes(), glyphs);
  const std::string bytes(writer.Render(frame));
  // The leading m ends the last colour sequence, so the comparison starts right at the first
  // glyph.
  const std::string expected = "m" + rows[0] + "\x1b[2H" + rows[1] + "\x1b[?25l";
  // Sizes are unsigned: with fewer bytes the subtraction below would wrap and substr would throw.
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
}

// Random screens through each terminal the tests use, in UTF-8 and in the C
// locale: what an emulator makes of the bytes is the frame, cell by cell.
TEST(FrameWriterTest, EmulatorShowsEveryFrameUnderEachTerminal) {
  for (const char* term : {"xterm", "xterm-256color", "screen", "tmux-256color", "linux"}) {
    for (const bool utf8 : {true, false}) {
      std::setlocale(LC_CTYPE, utf8 ? "C.UTF-8" : "C");
      const TerminalDescription description = DescribeTerminal(term, utf8);
      FrameWriter writer(description.codes, description.glyphs);
      AnsiEmulator emulator(kScreenRows, kScreenColumns);
      emulator.Feed(description.startSequence);
      // A fixed seed with plain remainders, rather than library distributions, gives the same
      // frames on every run.
      std::mt19937 random(7);
      Screen screen;
      const std::uint8_t attributes[] = {0x17, 0x1F, 0x1E, 0x70, 0xF1, 0x07, 0x00, 0x4F, 0x08};
      for (int frameNumber = 0; frameNumber < 300; ++frameNumber) {
        const int runs = static_cast<int>(random() % 6);
        for (int run = 0; run < runs; ++run) {
          const int start = static_cast<int>(random() % (kScreenRows * kScreenColumns));
          const int length = static_cast<int>(random() % 90);
          const std::uint8_t attribute = attributes[random() % std::size(attributes)];
          // A run may go on into the next row, and the last cell of the screen ends it.
          for (int i = start; i < std::min(start + length, kScreenRows * kScreenColumns); ++i) {
            screen.cells[i] = Cell{static_cast<std::uint8_t>(random() % 256), attribute};
          }
        }
        screen.cursor = {static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1,
                         static_cast<CursorLook>(random() % 3)};
        // Frames 40 to 49 of each fifty are monochrome, so the writer must switch both ways on a
        // screen it has already drawn.
        screen.monochrome = frameNumber % 50 >= 40;
        if (frameNumber % 97 == 96) writer.Invalidate();
        emulator.Feed(writer.Render(screen.frame()));
        const std::string difference = DifferenceFromFrame(emulator, screen.frame(), description);
        // Writer and emulator carry their state from frame to frame, so the first difference stops
        // the test before it spoils later frames.
        ASSERT_EQ(difference, "") << term << (utf8 ? " UTF-8" : " C") << ", frame " << frameNumber;
      }
    }
  }
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace torve
