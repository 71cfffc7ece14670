#include "platform/ncurses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame_writer.h"
#include "platform/job_control_signals.h"
#include "platform/key_decoder.h"
#include "platform/resize_signal.h"
#include "platform/row_to_leave_out.h"
#include "platform/runtime_error.h"
#include "platform/terminal_description.h"
#include "platform/terminal_restore.h"

namespace torve {

namespace {

constexpr int kDefaultEscapeDelayMs = 25;
// The PC speaker can play a tone for every note of an alarm; a terminal bell
// cannot, and ten bells in a third of a second are a nuisance: one bell at most
// in this interval.
constexpr double kBellInterval = 0.5;
constexpr double kLowestAudibleHz = 20.0;
constexpr double kHighestAudibleHz = 20000.0;
// One row of the screen can go without (see RowToLeaveOut).
constexpr int kFewestRows = kScreenRows - 1;
// What one read(2) takes from the terminal at most.
constexpr std::size_t kReadSize = 4096;

constexpr const char* kTooSmallStart = "TORVE needs a terminal of at least 80 x 24; this one is ";
constexpr const char* kTooSmallEnd = ". Enlarge the window to continue.";

// Answers for the current LC_CTYPE, so setlocale has to run first.
bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  const std::string name = codeset != nullptr ? codeset : "";
  return name == "UTF-8" || name == "utf8" || name == "UTF8";
}

// Code points of the bytes 128..255 in the locale's single-byte character set.
std::array<char32_t, 128> UpperHalfOfLocale() {
  std::array<char32_t, 128> table{};
  for (int byte = 128; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    wchar_t character = 0;
    // A fresh state for each byte keeps a failed conversion from affecting the next; bytes that
    // stand for no character stay 0.
    std::mbstate_t state{};
    if (std::mbrtowc(&character, &c, 1, &state) == 1) {
      table[byte - 128] = static_cast<char32_t>(character);
    }
  }
  return table;
}

int EscapeDelayMs() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultEscapeDelayMs;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Trailing text rejects the whole value: "50ms" stops at "ms" and gives the default. A number
  // too large for long comes back as the largest long and fails the range test.
  if (*end != '\0' || value < 0 || value > 10000) return kDefaultEscapeDelayMs;
  return static_cast<int>(value);
}

// The convention of NO_COLOR: set and not empty, whatever its value.
bool ColourRefusedByUser() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// Words of a text put on lines of at most width characters.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the space between words. At width 10, "TORVE needs a terminal" becomes "TORVE",
    // "needs a" and "terminal". A word longer than width gets a line of its own, uncut.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Keys and output as they are: no echo, no line editing, no signals from
// keys, no translation of carriage returns or line feeds.
termios RawModes(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Without ISIG, Ctrl-C arrives as an ordinary byte instead of raising SIGINT.
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  // A read waits for one byte and has no timer of its own; timeouts are left to poll in ReadInput.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

class NcursesTerminal::Screen {
 public:
  Screen(Console& console, Clock& clock);
  ~Screen() { Close(); }

  void Close();
  Key WaitKey();
  void Beep();
  void Tone(double frequencyHz, double ticks);
  void Present();
  bool ShowsColours() const { return description_.codes.colours != 0; }
  bool ColourRefused() const { return colourRefused_; }

 private:
  bool TooSmall() const { return rows_ < kFewestRows || columns_ < kScreenColumns; }
  void ShowTooSmall();
  void ReadSize();
  void Resize();
  void ReadInput();
  void Write(std::string_view bytes);
  void TakeTerminal();
  void GiveTerminalBack();
  void Suspend();
  bool IsSuspendKey(Key key) const {
    return !key.extended && suspendKey_ && key.code == *suspendKey_;
  }

  Console& console_;
  Clock& clock_;
  TerminalRestore restore_;
  TerminalDescription description_;
  std::optional<FrameWriter> writer_;
  std::optional<ResizeSignal> resize_;
  std::optional<JobControlSignals> jobControl_;
  // The terminal's suspend character (Ctrl+Z), which raw input reads as a byte.
  std::optional<std::uint8_t> suspendKey_;
  std::optional<KeyDecoder> decoder_;
  bool closed_ = false;
  int escapeDelayMs_ = kDefaultEscapeDelayMs;
  bool colourRefused_ = false;
  int rows_ = kScreenRows;
  int columns_ = kScreenColumns;

  // What the terminal shows now.
  std::vector<Cell> frame_;
  // False while the terminal's contents cannot be relied on; the next Present then renders even if
  // the video memory is unchanged.
  bool frameValid_ = false;
  std::uint64_t shownGeneration_ = 0;
  CursorPlace shownCursor_;
  bool shownMonochrome_ = false;
  // The row missing from the last frame, 0 when none was; handed back to RowToLeaveOut so that the
  // choice stays steady.
  int leftOutRow_ = 0;
  // Keeps the message from being painted again at every wait; a resize clears it, since the size
  // in the text has changed.
  bool messageShown_ = false;
  // Minus infinity lets the first tone ring whatever the clock reads.
  double lastBell_ = -std::numeric_limits<double>::infinity();
};

NcursesTerminal::Screen::Screen(Console& console, Clock& clock)
    : console_(console), clock_(clock), restore_(STDIN_FILENO, STDOUT_FILENO) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    throw std::runtime_error("TORVE needs a terminal on its standard input and output");
  }
  // Only the character set: numbers must keep their decimal point.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = LocaleIsUtf8();
  description_ = DescribeTerminal(nullptr, utf8);
  writer_.emplace(description_.codes, description_.glyphs);
  escapeDelayMs_ = EscapeDelayMs();
  colourRefused_ = ColourRefusedByUser();
  if (utf8) {
    decoder_.emplace();
  } else {
    decoder_.emplace(UpperHalfOfLocale());
  }
  for (const auto& [bytes, code] : description_.extraKeys) decoder_->DefineSequence(bytes, code);
  try {
    restore_.Arm(description_.restoreSequence);
    resize_.emplace();
    jobControl_.emplace();
    if (const termios* saved = restore_.savedModes()) {
      if (saved->c_cc[VSUSP] != _POSIX_VDISABLE) suspendKey_ = saved->c_cc[VSUSP];
    }
    TakeTerminal();
  } catch (...) {
    Close();
    throw;
  }
}

void NcursesTerminal::Screen::Close() {
  if (closed_) return;
  closed_ = true;
  jobControl_.reset();
  resize_.reset();
  GiveTerminalBack();
  restore_.Disarm();
}

// Raw modes and the program's screen; whatever the terminal showed before is
// forgotten, so that the next frame paints every cell.
void NcursesTerminal::Screen::TakeTerminal() {
  if (const termios* saved = restore_.savedModes()) {
    const termios raw = RawModes(*saved);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  }
  ReadSize();
  Write(description_.startSequence);
  writer_->Invalidate();
  frameValid_ = false;
  messageShown_ = false;
}

void NcursesTerminal::Screen::GiveTerminalBack() {
  Write(description_.restoreSequence);
  if (const termios* saved = restore_.savedModes()) ::tcsetattr(STDIN_FILENO, TCSADRAIN, saved);
}

// As SIGTSTP stops a program in a shell: the terminal given back, the process
// stopped, and on going on the terminal taken again and the screen shown whole.
void NcursesTerminal::Screen::Suspend() {
  GiveTerminalBack();
  jobControl_->StopProcess();
  jobControl_->Consume();  // the SIGCONT that woke it
  TakeTerminal();
}

void NcursesTerminal::Screen::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only part of the bytes; the loop sends the rest.
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      // The descriptor may be non-blocking: wait until there is room instead of dropping output or
      // spinning.
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else {
      return;  // the terminal is gone; reading from it will say so
    }
  }
}

void NcursesTerminal::Screen::ReadSize() {
  winsize size{};
  // When the size is unknown or reported as zero, the last known one stays, at first the full
  // console screen.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  }
}

void NcursesTerminal::Screen::Resize() {
  ReadSize();
  // The terminal may have cut or moved what it showed: paint it all afresh.
  writer_->Invalidate();
  frameValid_ = false;
  messageShown_ = false;
}

void NcursesTerminal::Screen::ShowTooSmall() {
  if (messageShown_) return;
  messageShown_ = true;
  // The message overwrites the picture, so neither the writer nor Present may go on counting on
  // the old frame.
  writer_->Invalidate();
  frameValid_ = false;
  const std::string message = std::string(kTooSmallStart) + std::to_string(columns_) + " x " +
                              std::to_string(rows_) + kTooSmallEnd;
  const std::vector<std::string> lines = WrapWords(message, std::max(columns_, 1));
  // Centres the lines: with 20 rows and 3 lines top is 8, which the escape sequence, counting from
  // 1, calls row 9.
  const int top = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
  std::string bytes = description_.codes.lineDrawingOff + "\x1b[m" +
                      description_.codes.clearScreen + description_.codes.cursorHidden;
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows_; ++i) {
    bytes += "\x1b[" + std::to_string(top + static_cast<int>(i) + 1) + "H";
    // Cuts a word that WrapWords left wider than the terminal.
    bytes += lines[i].substr(0, static_cast<std::size_t>(columns_));
  }
  Write(bytes);
}

void NcursesTerminal::Screen::Present() {
  if (closed_) return;
  if (TooSmall()) {
    ShowTooSmall();
    return;
  }
  messageShown_ = false;
  const VideoMemory& video = console_.video();
  const int rows = std::min(rows_, kScreenRows);
  int leftOut = 0;
  if (rows < kScreenRows) {
    leftOut = RowToLeaveOut(video, console_.cursorRow(), leftOutRow_);
  }
  CursorPlace cursor;
  // Rows below the one left out move up by one: with row 10 left out, a cursor on row 20 is shown
  // on row 19.
  cursor.row = console_.cursorRow() - (leftOut != 0 && console_.cursorRow() > leftOut ? 1 : 0);
  cursor.column = console_.cursorColumn();
  if (console_.cursorVisible()) {
    // Scan lines from 5 down are an underline; a cursor reaching higher is a block.
    cursor.look = console_.cursorStartLine() >= 5 ? CursorLook::kUnderline : CursorLook::kBlock;
  }
  // The generation stands in for comparing the cells; the cursor and the palette mode are checked
  // separately.
  if (frameValid_ && video.generation() == shownGeneration_ && cursor == shownCursor_ &&
      leftOut == leftOutRow_ && console_.monochrome() == shownMonochrome_) {
    return;
  }
  Frame frame;
  if (leftOut == 0) {
    frame.cells = video.Visible();
  } else {
    // Copies the remaining 24 rows together, so that the frame has no gap where the row was left
    // out.
    frame_.clear();
    const std::span<const Cell> cells = video.Visible();
    for (int row = 1; row <= kScreenRows; ++row) {
      if (row == leftOut) continue;
      const auto start = cells.begin() + VideoMemory::Offset(row, 1);
      frame_.insert(frame_.end(), start, start + kScreenColumns);
    }
    frame.cells = frame_;
  }
  frame.rows = rows;
  frame.columns = kScreenColumns;
  frame.monochrome = console_.monochrome();
  frame.cursor = cursor;
  Write(writer_->Render(frame));
  frameValid_ = true;
  shownGeneration_ = video.generation();
  shownCursor_ = cursor;
  shownMonochrome_ = frame.monochrome;
  leftOutRow_ = leftOut;
}

// Waits for the terminal, a resize or the end of the escape timeout, and passes
// what the terminal sent, in one read, to the decoder.
void NcursesTerminal::Screen::ReadInput() {
  const bool waiting = decoder_->Waiting();
  pollfd fds[3] = {
      {STDIN_FILENO, POLLIN, 0}, {resize_->fd(), POLLIN, 0}, {jobControl_->fd(), POLLIN, 0}};
  const int ready = ::poll(fds, 3, waiting ? escapeDelayMs_ : -1);
  if (ready < 0) {
    if (errno == EINTR) return;
    throw ProgramEnd{1, ""};
  }
  if (ready == 0) {
    if (waiting) decoder_->Timeout();
    return;
  }
  if ((fds[2].revents & POLLIN) != 0) {
    const JobControlSignals::Pending pending = jobControl_->Consume();
    if (pending.stop) {
      Suspend();
      return;
    }
    // Stopped by a signal that could not be caught (SIGSTOP): the terminal may
    // have been used meanwhile.
    if (pending.continued) TakeTerminal();
  }
  if ((fds[1].revents & POLLIN) != 0 && resize_->Consume()) Resize();
  if ((fds[0].revents & POLLIN) != 0) {
    char bytes[kReadSize];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      decoder_->Feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      throw ProgramEnd{1, ""};  // the terminal is gone: nobody is left to answer
    }
  } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw ProgramEnd{1, ""};
  }
}

Key NcursesTerminal::Screen::WaitKey() {
  if (closed_) throw std::logic_error("the terminal is closed");
  for (;;) {
    bool dropped = false;
    while (const std::optional<Key> key = decoder_->Take()) {
      if (IsSuspendKey(*key)) {
        Suspend();
        continue;
      }
      // Nothing acts unseen: while the screen cannot be shown, keys only ring.
      if (!TooSmall()) return *key;
      dropped = true;
    }
    if (dropped) Write(description_.bell);
    Present();
    ReadInput();
  }
}

void NcursesTerminal::Screen::Beep() {
  if (closed_) return;
  Present();
  Write(description_.bell);
}

void NcursesTerminal::Screen::Tone(double frequencyHz, double ticks) {
  if (!closed_ && frequencyHz >= kLowestAudibleHz && frequencyHz <= kHighestAudibleHz) {
    const double now = clock_.MonotonicSeconds();
    // Tones at 0.0, 0.3 and 0.6 seconds ring at 0.0 and 0.6: the silent one does not restart the
    // interval.
    if (now - lastBell_ >= kBellInterval) {
      Present();
      Write(description_.bell);
      lastBell_ = now;
    }
  }
  // Sleeps the full length even when no bell rang, so that the program keeps its timing.
  clock_.Sleep(ticks / kClockTicksPerSecond);
}

NcursesTerminal::NcursesTerminal(Console& console, Clock& clock)
    : screen_(std::make_unique<Screen>(console, clock)) {}

// Defined here because unique_ptr needs the complete Screen to delete it.
NcursesTerminal::~NcursesTerminal() = default;

void NcursesTerminal::Close() {
  screen_->Close();
}
Key NcursesTerminal::WaitKey() {
  return screen_->WaitKey();
}
bool NcursesTerminal::ShowsColours() const {
  return screen_->ShowsColours();
}
bool NcursesTerminal::ColourRefused() const {
  return screen_->ColourRefused();
}
void NcursesTerminal::Beep() {
  screen_->Beep();
}
void NcursesTerminal::Tone(double frequencyHz, double ticks) {
  screen_->Tone(frequencyHz, ticks);
}
void NcursesTerminal::Present() {
  screen_->Present();
}

}  // namespace torve
