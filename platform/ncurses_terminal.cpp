#include "platform/ncurses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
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
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/resize_signal.h"
#include "platform/runtime_error.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_restore.h"

// Last: the curses macros (move, clear, timeout, ...) would spoil the headers above.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace torve {

namespace {

constexpr int kDefaultEscapeDelayMs = 25;
// The PC speaker can play a tone for every note of an alarm; a terminal bell
// cannot, and ten bells in a third of a second are a nuisance: one bell at most
// in this interval.
constexpr double kBellInterval = 0.5;
constexpr double kLowestAudibleHz = 20.0;
constexpr double kHighestAudibleHz = 20000.0;

constexpr const char* kTooSmallStart = "TORVE needs a terminal of at least 80 x 25; this one is ";

static_assert(curses_key::kDown == KEY_DOWN && curses_key::kUp == KEY_UP &&
              curses_key::kLeft == KEY_LEFT && curses_key::kRight == KEY_RIGHT &&
              curses_key::kHome == KEY_HOME && curses_key::kBackspace == KEY_BACKSPACE &&
              curses_key::kF0 == KEY_F0 && curses_key::kDelete == KEY_DC &&
              curses_key::kInsert == KEY_IC && curses_key::kPageDown == KEY_NPAGE &&
              curses_key::kPageUp == KEY_PPAGE && curses_key::kEnter == KEY_ENTER &&
              curses_key::kKeypadUpperLeft == KEY_A1 && curses_key::kKeypadUpperRight == KEY_A3 &&
              curses_key::kKeypadLowerLeft == KEY_C1 && curses_key::kKeypadLowerRight == KEY_C3 &&
              curses_key::kBackTab == KEY_BTAB && curses_key::kEnd == KEY_END &&
              curses_key::kShiftDelete == KEY_SDC && curses_key::kShiftEnd == KEY_SEND &&
              curses_key::kShiftHome == KEY_SHOME && curses_key::kShiftInsert == KEY_SIC &&
              curses_key::kShiftLeft == KEY_SLEFT && curses_key::kShiftPageDown == KEY_SNEXT &&
              curses_key::kShiftPageUp == KEY_SPREVIOUS && curses_key::kShiftRight == KEY_SRIGHT);

// A terminfo string capability without its padding ("$<5>"), empty when absent.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      while (*p != '\0' && *p != '>') ++p;
      if (*p == '\0') break;
      continue;
    }
    text += *p;
  }
  return text;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  const std::string name = codeset != nullptr ? codeset : "";
  return name == "UTF-8" || name == "utf8" || name == "UTF8";
}

bool Encodable(wchar_t character) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, character, &state) != static_cast<std::size_t>(-1);
}

// Code points of the bytes 128..255 in the locale's single-byte character set.
std::array<char32_t, 128> UpperHalfOfLocale() {
  std::array<char32_t, 128> table{};
  for (int byte = 128; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    wchar_t character = 0;
    std::mbstate_t state{};
    if (std::mbrtowc(&character, &c, 1, &state) == 1) {
      table[byte - 128] = static_cast<char32_t>(character);
    }
  }
  return table;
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

 private:
  struct Glyph {
    wchar_t character = L' ';
    attr_t attributes = A_NORMAL;
  };
  struct CursorState {
    int row = 0;
    int column = 0;
    int visibility = 0;
    bool operator==(const CursorState&) const = default;
  };

  void UndefineDecodedKeys();
  void PrepareGlyphs();
  std::string RestoreSequence() const;
  short PairFor(int foreground, int background);
  void DrawCell(int row, int column, Cell cell);
  void ShowTooSmall(int rows, int columns);
  void Resize();
  bool ReadPending();
  bool WaitForInput();

  Console& console_;
  Clock& clock_;
  TerminalRestore restore_;
  SCREEN* screen_ = nullptr;
  std::optional<ResizeSignal> resize_;
  bool closed_ = false;
  bool utf8_ = true;
  int colourMode_ = 0;  // 16, 8 or 0 (attributes only)
  std::array<short, 16 * 8> pairs_{};
  int nextPair_ = 1;
  std::array<Glyph, 256> glyphs_{};
  std::optional<KeyDecoder> decoder_;
  int escapeDelayMs_ = kDefaultEscapeDelayMs;

  // What the terminal shows now.
  std::array<Cell, VideoMemory::kVisibleCells> shown_{};
  bool shownValid_ = false;
  std::uint64_t shownGeneration_ = 0;
  CursorState shownCursor_;
  bool tooSmall_ = false;
  int tooSmallRows_ = 0;
  int tooSmallColumns_ = 0;
  double lastBell_ = -std::numeric_limits<double>::infinity();
};

NcursesTerminal::Screen::Screen(Console& console, Clock& clock)
    : console_(console), clock_(clock), restore_(STDIN_FILENO, STDOUT_FILENO) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    throw std::runtime_error("TORVE needs a terminal on its standard input and output");
  }
  // Only the character set: numbers must keep their decimal point.
  std::setlocale(LC_CTYPE, "");
  utf8_ = LocaleIsUtf8();
  // The size the terminal reports, not stale LINES and COLUMNS of the environment.
  use_tioctl(TRUE);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type ") +
                             (term != nullptr ? term : "(TERM not set)"));
  }
  set_term(screen_);
  try {
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kDefaultEscapeDelayMs);
    escapeDelayMs_ = get_escdelay();
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    curs_set(0);
    if (has_colors() && start_color() == OK) {
      colourMode_ = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
    }
    pairs_.fill(-1);
    UndefineDecodedKeys();
    PrepareGlyphs();
    if (utf8_) {
      decoder_.emplace();
    } else {
      decoder_.emplace(UpperHalfOfLocale());
    }
    // After newterm, so that these handlers replace the ones curses installs.
    restore_.Arm(RestoreSequence());
    resize_.emplace();
  } catch (...) {
    Close();
    throw;
  }
}

// Sequences that the decoder reads by itself are taken out of curses' table,
// so that curses hands their bytes over instead of a code of its own reading.
void NcursesTerminal::Screen::UndefineDecodedKeys() {
  std::vector<std::string> decoded;
  for (int code = KEY_MIN; code <= KEY_MAX + 512; ++code) {
    for (int count = 0;; ++count) {
      char* bytes = keybound(code, count);
      if (bytes == nullptr) break;
      if (IsDecodedSequence(bytes)) decoded.emplace_back(bytes);
      std::free(bytes);
    }
  }
  for (const std::string& bytes : decoded) define_key(bytes.c_str(), 0);
}

void NcursesTerminal::Screen::PrepareGlyphs() {
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    Glyph& glyph = glyphs_[code];
    if (utf8_ || Encodable(static_cast<wchar_t>(unicode))) {
      glyph.character = static_cast<wchar_t>(unicode);
      continue;
    }
    // ncursesw would print a blank for what the locale cannot encode.
    const NarrowGlyph narrow = Cp437ToNarrow(static_cast<std::uint8_t>(code));
    glyph.character = static_cast<unsigned char>(narrow.ascii);
    if (narrow.lineDrawing != 0) {
      const chtype lineDrawing = NCURSES_ACS(narrow.lineDrawing);
      if ((lineDrawing & A_CHARTEXT) != 0) {
        glyph.character = static_cast<wchar_t>(lineDrawing & A_CHARTEXT);
        glyph.attributes = lineDrawing & A_ATTRIBUTES & ~A_COLOR;
      }
    }
  }
}

// Leave the alternate screen with the cursor shown and plain attributes.
std::string NcursesTerminal::Screen::RestoreSequence() const {
  return Capability("sgr0") + Capability("rmacs") + Capability("cnorm") + Capability("rmkx") +
         Capability("rmcup");
}

void NcursesTerminal::Screen::Close() {
  if (closed_) return;
  closed_ = true;
  resize_.reset();
  if (screen_ != nullptr) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  }
  restore_.Disarm();
}

short NcursesTerminal::Screen::PairFor(int foreground, int background) {
  short& pair = pairs_[foreground * 8 + background];
  if (pair < 0) {
    // Pair 0 is the terminal's own default colours, which need not be white on black.
    pair = 0;
    if (nextPair_ < COLOR_PAIRS &&
        init_pair(static_cast<short>(nextPair_), static_cast<short>(foreground),
                  static_cast<short>(background)) == OK) {
      pair = static_cast<short>(nextPair_++);
    }
  }
  return pair;
}

void NcursesTerminal::Screen::DrawCell(int row, int column, Cell cell) {
  const TerminalStyle style = StyleForAttribute(cell.attribute, colourMode_);
  const Glyph& glyph = glyphs_[cell.character];
  attr_t attributes = glyph.attributes;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  const short pair = colourMode_ != 0 ? PairFor(style.foreground, style.background) : 0;
  const wchar_t text[2] = {glyph.character, L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, pair, nullptr);
  // The bottom right cell makes curses report the cursor stuck; the cell is drawn all the same.
  mvwadd_wch(stdscr, row - 1, column - 1, &character);
}

void NcursesTerminal::Screen::ShowTooSmall(int rows, int columns) {
  if (tooSmall_ && rows == tooSmallRows_ && columns == tooSmallColumns_) return;
  tooSmall_ = true;
  tooSmallRows_ = rows;
  tooSmallColumns_ = columns;
  werase(stdscr);
  const std::string message =
      std::string(kTooSmallStart) + std::to_string(columns) + " x " + std::to_string(rows) + ".";
  const std::vector<std::string> lines = WrapWords(message, std::max(columns, 1));
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    mvwaddnstr(stdscr, top + static_cast<int>(i), 0, lines[i].c_str(), columns);
  }
  curs_set(0);
  wrefresh(stdscr);
}

void NcursesTerminal::Screen::Present() {
  if (closed_) return;
  const int rows = getmaxy(stdscr);
  const int columns = getmaxx(stdscr);
  if (rows < kScreenRows || columns < kScreenColumns) {
    ShowTooSmall(rows, columns);
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    shownValid_ = false;
  }
  const VideoMemory& video = console_.video();
  CursorState cursor;
  cursor.row = console_.cursorRow();
  cursor.column = console_.cursorColumn();
  if (console_.cursorVisible()) {
    // Scan lines from 5 down are an underline; a cursor reaching higher is a block.
    cursor.visibility = console_.cursorStartLine() >= 5 ? 1 : 2;
  }
  if (shownValid_ && video.generation() == shownGeneration_ && cursor == shownCursor_) return;
  if (!shownValid_) werase(stdscr);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int offset = VideoMemory::Offset(row, column);
      const Cell cell = video.AtOffset(offset);
      if (shownValid_ && shown_[offset] == cell) continue;
      DrawCell(row, column, cell);
      shown_[offset] = cell;
    }
  }
  shownValid_ = true;
  shownGeneration_ = video.generation();
  wmove(stdscr, cursor.row - 1, cursor.column - 1);
  if (curs_set(cursor.visibility) == ERR && cursor.visibility == 2) curs_set(1);
  shownCursor_ = cursor;
  wrefresh(stdscr);
}

void NcursesTerminal::Screen::Resize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  // The terminal may have cut or moved what it showed: paint it all afresh.
  clearok(curscr, TRUE);
  shownValid_ = false;
  tooSmall_ = false;
}

// Passes what curses has read to the decoder; false when nothing was there.
bool NcursesTerminal::Screen::ReadPending() {
  wtimeout(stdscr, 0);
  const int input = wgetch(stdscr);
  if (input == ERR) return false;
  if (input == KEY_RESIZE) {
    Resize();
  } else {
    decoder_->Feed(input);
  }
  return true;
}

// Waits for the terminal, a resize or the end of the escape timeout; true
// when the terminal has something to read.
bool NcursesTerminal::Screen::WaitForInput() {
  const bool waiting = decoder_->Waiting();
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {resize_->fd(), POLLIN, 0}};
  const int ready = ::poll(fds, 2, waiting ? escapeDelayMs_ : -1);
  if (ready == 0 && waiting) decoder_->Timeout();
  if (ready < 0) {
    if (errno == EINTR) return false;
    throw ProgramEnd{1, ""};
  }
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (fds[0].revents & POLLIN) == 0) {
    throw ProgramEnd{1, ""};  // the terminal is gone: nobody is left to answer
  }
  return (fds[0].revents & POLLIN) != 0;
}

Key NcursesTerminal::Screen::WaitKey() {
  if (closed_) throw std::logic_error("the terminal is closed");
  // A terminal that keeps reporting input that is not there has reached its end.
  int emptyReads = 0;
  for (;;) {
    if (const std::optional<Key> key = decoder_->Take()) return *key;
    if (resize_->Consume()) Resize();
    Present();
    if (ReadPending()) continue;
    if (!WaitForInput()) continue;
    if (ReadPending()) {
      emptyReads = 0;
    } else if (++emptyReads > 100) {
      throw ProgramEnd{1, ""};
    }
  }
}

void NcursesTerminal::Screen::Beep() {
  if (closed_) return;
  Present();
  beep();
}

void NcursesTerminal::Screen::Tone(double frequencyHz, double ticks) {
  if (!closed_ && frequencyHz >= kLowestAudibleHz && frequencyHz <= kHighestAudibleHz) {
    const double now = clock_.MonotonicSeconds();
    if (now - lastBell_ >= kBellInterval) {
      Present();
      beep();
      lastBell_ = now;
    }
  }
  clock_.Sleep(ticks / kClockTicksPerSecond);
}

NcursesTerminal::NcursesTerminal(Console& console, Clock& clock)
    : screen_(std::make_unique<Screen>(console, clock)) {}

NcursesTerminal::~NcursesTerminal() = default;

void NcursesTerminal::Close() {
  screen_->Close();
}
Key NcursesTerminal::WaitKey() {
  return screen_->WaitKey();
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
