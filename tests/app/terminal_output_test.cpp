#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "app/start_program.h"
#include "platform/frame_writer.h"
#include "platform/terminal_description.h"
#include "tests/support/ansi_emulator.h"
#include "tests/support/frame_check.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::AnsiEmulator;
using testing::DifferenceFromFrame;
using testing::TestProgram;

// A whole session through the frame writer: whenever the program waits for a
// key, the frame it would send goes through a terminal emulator, and what the
// emulator shows must be the video memory, cell by cell, under each terminal
// type and locale the whole-program tests use. The script passes the
// worksheet, the rate chooser, help, the print menu, the options screen with
// the monochrome palette, and back.
TEST(TerminalOutput, EmulatorShowsTheVideoMemoryAfterEveryKey) {
  constexpr const char* kScript =
      "Acme{Enter}510{Enter}{Right}{Left}{Enter}150000{Enter}5{Enter}6{Enter}{Up}{Up}{Up}"
      "{F1}{PgDn}{Esc}{F2}May 2026{Enter}{Esc}{F6}{F8}{Down}{Right}{Enter}{Enter}{Enter}{Enter}"
      "{Esc}{F1}{Esc}{F8}{Down}{Left}{Esc}x";
  for (const char* term : {"tmux-256color", "screen", "xterm"}) {
    for (const bool utf8 : {true, false}) {
      std::setlocale(LC_CTYPE, utf8 ? "C.UTF-8" : "C");
      const TerminalDescription description = DescribeTerminal(term, utf8);
      FrameWriter writer(description.codes, description.glyphs);
      AnsiEmulator emulator(kScreenRows, kScreenColumns);
      emulator.Feed(description.startSequence);
      TestProgram t(kScript);
      t.directory.CopySampleData();
      int frames = 0;
      int monochromeFrames = 0;
      std::string difference;
      t.keyboard.OnWait([&](int keysDelivered) {
        Frame frame;
        frame.cells = t.video.Visible();
        frame.monochrome = t.console.monochrome();
        frame.cursor.row = t.console.cursorRow();
        frame.cursor.column = t.console.cursorColumn();
        frame.cursor.look =
            t.console.cursorVisible() ? CursorLook::kUnderline : CursorLook::kHidden;
        emulator.Feed(writer.Render(frame));
        ++frames;
        if (frame.monochrome) ++monochromeFrames;
        if (difference.empty()) {
          difference = DifferenceFromFrame(emulator, frame, description);
          if (!difference.empty()) difference += " after key " + std::to_string(keysDelivered);
        }
      });
      t.Run([&] { StartProgram(t.program); });
      EXPECT_GT(frames, 30) << term;
      EXPECT_GT(monochromeFrames, 3) << term;
      EXPECT_EQ(difference, "") << term << (utf8 ? " UTF-8" : " C");
    }
  }
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace torve
