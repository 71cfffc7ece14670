/*
 * Builds from terminfo what is needed to drive one terminal: control codes, a glyph for each of
 * the 256 character codes, start and restore sequences, and extra key sequences. DescribeTerminal
 * loads the entry, rejects terminals that do not address the cursor the ANSI way, then fills the
 * description through the helpers. Those helpers query the entry curses holds as its current
 * terminal, so they work only while it is loaded; the results are copied into strings and outlive
 * it.
 */
#include "platform/terminal_description.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"
#include "platform/key_decoder.h"

// Last: the curses macros would spoil the headers above.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
// term.h names each capability as a macro; this one is a field of ours.
#undef bell

namespace torve {

namespace {

// The decoder's key numbers must equal those of curses; a mismatch stops the build here.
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

struct KeyCapability {
  const char* name;
  int code;
};

// The terminfo keys the decoder takes as curses codes; F0..F63 come on top.
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcud1", curses_key::kDown},
    {"kcuu1", curses_key::kUp},
    {"kcub1", curses_key::kLeft},
    {"kcuf1", curses_key::kRight},
    {"khome", curses_key::kHome},
    {"kbs", curses_key::kBackspace},
    {"kdch1", curses_key::kDelete},
    {"kich1", curses_key::kInsert},
    {"knp", curses_key::kPageDown},
    {"kpp", curses_key::kPageUp},
    {"kent", curses_key::kEnter},
    {"ka1", curses_key::kKeypadUpperLeft},
    {"ka3", curses_key::kKeypadUpperRight},
    {"kc1", curses_key::kKeypadLowerLeft},
    {"kc3", curses_key::kKeypadLowerRight},
    {"kcbt", curses_key::kBackTab},
    {"kend", curses_key::kEnd},
    {"kDC", curses_key::kShiftDelete},
    {"kEND", curses_key::kShiftEnd},
    {"kHOM", curses_key::kShiftHome},
    {"kIC", curses_key::kShiftInsert},
    {"kLFT", curses_key::kShiftLeft},
    {"kNXT", curses_key::kShiftPageDown},
    {"kPRV", curses_key::kShiftPageUp},
    {"kRIT", curses_key::kShiftRight},
};
constexpr int kFunctionKeys = 63;

// A string capability without its padding ("$<5>"), empty when absent.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr returns null for an absent capability and -1 for a name that is not a string
  // capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    // The inner loop stops on ">" and the outer step then passes it, so "ab$<5>c" gives "abc".
    if (p[0] == '$' && p[1] == '<') {
      while (*p != '\0' && *p != '>') ++p;
      // Padding that is never closed ends the text; going on would step past the terminating null.
      if (*p == '\0') break;
      continue;
    }
    text += *p;
  }
  return text;
}

bool Flag(const char* name) {
  // tigetflag gives -1 for a name that is not a flag, so a plain truth test would take that as
  // set.
  return tigetflag(name) == 1;
}

// The character in the locale's multibyte encoding; empty when it has none.
std::string InLocale(char32_t character) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  // The fresh state makes every conversion independent of the one before.
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(character), &state);
  if (length == static_cast<std::size_t>(-1)) return "";
  return std::string(bytes, length);
}

std::array<TerminalGlyph, 256> Glyphs(bool utf8, const std::string& acsc, bool lineDrawing) {
  std::array<TerminalGlyph, 256> glyphs;
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    TerminalGlyph& glyph = glyphs[code];
    glyph.bytes = utf8 ? Cp437GlyphUtf8(static_cast<std::uint8_t>(code)) : InLocale(unicode);
    // A lone zero byte counts as no character, just like an empty result.
    if (!glyph.bytes.empty() && glyph.bytes != std::string(1, '\0')) continue;
    const NarrowGlyph narrow = Cp437ToNarrow(static_cast<std::uint8_t>(code));
    glyph.bytes = std::string(1, narrow.ascii);
    if (narrow.lineDrawing == 0 || !lineDrawing) continue;
    // acsc pairs each VT100 line-drawing letter with the character that draws it.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
      // Letters sit at even positions, what draws them right after: in "x|q-", q is found at index
      // 2 and gives "-". Without a match the ASCII glyph stays.
      if (acsc[i] == narrow.lineDrawing) {
        glyph.bytes = std::string(1, acsc[i + 1]);
        glyph.lineDrawing = true;
        break;
      }
    }
  }
  return glyphs;
}

std::vector<std::pair<std::string, int>> ExtraKeys() {
  std::vector<std::pair<std::string, int>> keys;
  auto add = [&keys](const char* name, int code) {
    const std::string bytes = Capability(name);
    // Keys that send a single byte, or do not start with escape, are left out, as are sequences
    // IsDecodedSequence already accepts.
    if (bytes.size() >= 2 && bytes[0] == '\x1b' && !IsDecodedSequence(bytes)) {
      keys.emplace_back(bytes, code);
    }
  };
  for (const KeyCapability& key : kKeyCapabilities) add(key.name, key.code);
  for (int number = 0; number <= kFunctionKeys; ++number) {
    const std::string name = "kf" + std::to_string(number);
    add(name.c_str(), curses_key::kF0 + number);
  }
  return keys;
}

// Frees the terminfo entry however the description ends.
struct LoadedEntry {
  ~LoadedEntry() {
    if (cur_term != nullptr) del_curterm(cur_term);
  }
};

}  // namespace

// A null term falls back to the TERM variable. Without utf8 the glyphs go through wcrtomb, so the
// program's locale must be set before this call.
TerminalDescription DescribeTerminal(const char* term, bool utf8) {
  const char* name = term != nullptr ? term : std::getenv("TERM");
  const std::string shownName = name != nullptr && *name != '\0' ? name : "(TERM not set)";
  // Given somewhere to put the status, setupterm returns an error; with a null pointer it would
  // print a message and exit the program.
  int status = 0;
  if (name == nullptr || *name == '\0' || setupterm(name, STDOUT_FILENO, &status) != OK) {
    throw std::runtime_error("cannot use the terminal type " + shownName);
  }
  // Declared once the entry is loaded, so that it is freed on return and on the throw below alike.
  const LoadedEntry entry;
  const std::string cup = Capability("cup");
  // Row 4 and column 9 count from zero, while the ANSI sequence counts from one, hence the
  // expected 5;10.
  const char* probe = cup.empty() ? nullptr : tiparm(cup.c_str(), 4, 9);
  if (Flag("hc") || probe == nullptr || std::string_view(probe) != "\x1b[5;10H") {
    throw std::runtime_error("cannot use the terminal type " + shownName +
                             ": TORVE needs a terminal with ANSI cursor addressing"
                             " (such as xterm, screen, tmux or linux)");
  }
  TerminalDescription description;
  FrameCodes& codes = description.codes;
  const int colours = tigetnum("colors");
  const bool canColour = !Capability("setaf").empty() || !Capability("setf").empty();
  // Rounds down to a level the styles know: 256 gives 16, 8 stays 8, 4 gives 0. An absent count is
  // negative and also gives 0.
  codes.colours = !canColour ? 0 : colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
  codes.bold = !Capability("bold").empty();
  codes.blink = !Capability("blink").empty();
  codes.reverse = !Capability("rev").empty();
  codes.underline = !Capability("smul").empty();
  // With am the cursor wraps after the last column; xenl puts that wrap off, so filling the bottom
  // right cell does not scroll.
  codes.scrollsAtLastCell = Flag("am") && !Flag("xenl");
  codes.autoMarginsOff = Capability("rmam");
  codes.autoMarginsOn = Capability("smam");
  // Margins that could not be switched on again are never switched off.
  if (codes.autoMarginsOn.empty()) codes.autoMarginsOff.clear();
  codes.lineDrawingOn = Capability("smacs");
  codes.lineDrawingOff = Capability("rmacs");
  codes.clearScreen = Capability("clear");
  codes.cursorHidden = Capability("civis");
  codes.cursorUnderline = Capability("cnorm");
  const std::string veryVisible = Capability("cvvis");
  // The normal cursor code goes first, so that the very visible one starts from a known state.
  codes.cursorBlock = veryVisible.empty() ? "" : codes.cursorUnderline + veryVisible;
  const bool lineDrawing = !codes.lineDrawingOn.empty() && !codes.lineDrawingOff.empty();
  description.glyphs = Glyphs(utf8, Capability("acsc"), lineDrawing);
  // smkx puts the keypad into the mode in which keys send the sequences terminfo lists, which
  // ExtraKeys relies on.
  description.startSequence = Capability("smcup") + Capability("enacs") + Capability("smkx");
  // Attributes, character set, cursor and keypad are reset before rmcup leaves the alternate
  // screen. Capabilities the terminal lacks add nothing.
  description.restoreSequence = Capability("sgr0") + Capability("rmacs") + Capability("cnorm") +
                                Capability("rmkx") + Capability("rmcup");
  description.bell = Capability("bel");
  if (description.bell.empty()) description.bell = "\a";
  description.extraKeys = ExtraKeys();
  return description;
}

}  // namespace torve
