// Shows what the real terminal makes of each key: "KEY n: x97" for the n-th
// key, an extended key of scan code 97 (Ctrl+F4), or "#65" for the ordinary
// character 65. Also shows line drawing, colours and the corners of the 80 x 25
// screen, so that a look (or a test) can check the rendering. q quits; E
// leaves by an exception, as a failing program would.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_script.h"
#include "platform/ncurses_terminal.h"
#include "platform/video_memory.h"

namespace {

using torve::Console;
using torve::Key;
using torve::VideoMemory;

constexpr int kFirstListRow = 8;
constexpr int kListRows = 16;

void Put(VideoMemory& video, int row, int column, const std::string& text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    video.Put(VideoMemory::Offset(row, column) + static_cast<int>(i),
              static_cast<std::uint8_t>(text[i]), attribute);
  }
}

std::string KeyText(Key key) {
  return (key.extended ? "x" : "#") + std::to_string(key.code);
}

void DrawStatic(Console& console) {
  VideoMemory& video = console.video();
  console.SetForeground(7);
  console.SetBackground(0);
  console.Clear();
  Put(video, 1, 1, "TORVE terminal probe: press keys, q quits, E throws", 0x1F);
  Put(video, 1, 80, "#", 0x07);
  // Box corners and lines, triangles, the cent sign and the half block.
  Put(video, 5, 1, "GLYPHS \xC9\xCD\xBB\xBA\xC8\xBC\xC4\xB3\xDA\xBF\xC0\xD9 \x10\x11 \x9B \xDF END",
      0x07);
  Put(video, 6, 1, "YELLOW ON BLUE", 0x1E);
  Put(video, 6, 16, "BLACK ON WHITE", 0x70);
  Put(video, 6, 31, "BLINKING BLUE ON WHITE", 0xF1);
  Put(video, 25, 1, "ROW 25", 0x07);
  Put(video, 25, 80, "#", 0x07);
}

}  // namespace

int main() {
  try {
    torve::SystemClock systemClock;
    VideoMemory video;
    Console console(video);
    torve::NcursesTerminal terminal(console, systemClock);
    DrawStatic(console);
    for (int count = 1;; ++count) {
      console.ShowUnderlineCursorAt(3, 1);
      const Key key = terminal.WaitKey();
      const std::string line =
          "KEY " + std::to_string(count) + ": " + KeyText(key) + " " + torve::KeyScriptName(key);
      const std::string padded = line + std::string(60 - line.size(), ' ');
      console.Locate(3, 1);
      console.Write(padded, false);
      // Keys read in one go show only the last on row 3; the list keeps them all.
      console.Locate(kFirstListRow + (count - 1) % kListRows, 1);
      console.Write(padded, false);
      if (key == torve::OrdinaryKey('q')) break;
      if (key == torve::OrdinaryKey('E')) throw std::runtime_error("stopped by an exception");
    }
    terminal.Close();
    std::puts("terminal probe done");
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.what());
    return 1;
  }
}
