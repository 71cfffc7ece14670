/*
 * Turns terminal bytes and curses key codes into PC keys, queued until Take() fetches them.
 * Outside a sequence, bytes go through FeedText to characters. From an ESC on they gather in
 * sequence_, which FeedByte parses anew after each byte until it is complete, proves to be no
 * sequence, or matches a defined one. The parse functions keep no state and answer with a status
 * and perhaps a key; the KeyDecoder methods hold the state. A lone ESC stays pending until more
 * input or Timeout() settles it.
 */
#include "platform/key_decoder.h"

#include <charconv>

#include "platform/cp437.h"

namespace torve {

namespace {

constexpr unsigned char kEsc = 0x1B;
// Longer sequences are no key of ours (mouse reports, pastes); they are dropped.
constexpr std::size_t kLongestSequence = 32;

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// xterm sends the modifier bits plus one.
Modifiers ModifiersFromParameter(int parameter) {
  // A parameter of 6 gives bits 5, Shift and Ctrl. A missing one arrives as 0 and, like 1, means
  // no modifier; bits above 4 are ignored.
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// F1..F12. The PC has separate scan codes for Shift, Ctrl and Alt with them;
// with several modifiers the strongest (Alt, then Ctrl) counts.
Key FunctionKey(int number, Modifiers modifiers) {
  // Within a modifier group F1 to F10 have consecutive codes, while F11 and F12 sit apart in
  // pairs: Ctrl+F5 is 94 + 4 = 98, Alt+F12 is 139 + 1 = 140. The number must be 1 to 12; it is not
  // checked here.
  if (number <= 10) {
    const int offset = number - 1;
    if (modifiers.alt) return ExtendedKey(static_cast<std::uint8_t>(104 + offset));
    if (modifiers.ctrl) return ExtendedKey(static_cast<std::uint8_t>(94 + offset));
    if (modifiers.shift) return ExtendedKey(static_cast<std::uint8_t>(84 + offset));
    return ExtendedKey(static_cast<std::uint8_t>(59 + offset));
  }
  const int offset = number - 11;
  if (modifiers.alt) return ExtendedKey(static_cast<std::uint8_t>(139 + offset));
  if (modifiers.ctrl) return ExtendedKey(static_cast<std::uint8_t>(137 + offset));
  if (modifiers.shift) return ExtendedKey(static_cast<std::uint8_t>(135 + offset));
  return ExtendedKey(static_cast<std::uint8_t>(133 + offset));
}

// The values index kNavigationCodes, so a new or moved name needs the same change in that table.
enum class Navigation {
  kHome,
  kUp,
  kPageUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPageDown,
  kInsert,
  kDelete
};

// Scan codes plain, with Ctrl and with Alt; Shift leaves them as they are.
struct NavigationCodes {
  std::uint8_t plain, ctrl, alt;
};
// One row per Navigation value, in the same order: the first row is Home, the last Delete.
constexpr NavigationCodes kNavigationCodes[] = {
    {71, 119, 151}, {72, 141, 152}, {73, 132, 153}, {75, 115, 155}, {77, 116, 157},
    {79, 117, 159}, {80, 145, 160}, {81, 118, 161}, {82, 146, 162}, {83, 147, 163},
};

Key NavigationKey(Navigation key, Modifiers modifiers) {
  const NavigationCodes& codes = kNavigationCodes[static_cast<int>(key)];
  // Alt is tested before Ctrl, so it wins when both are held, as in FunctionKey.
  if (modifiers.alt) return ExtendedKey(codes.alt);
  if (modifiers.ctrl) return ExtendedKey(codes.ctrl);
  return ExtendedKey(codes.plain);
}

constexpr Key kShiftTab = ExtendedKey(15);

// The key of "CSI n ~" (and of rxvt's "CSI n ^", "CSI n $", "CSI n @").
std::optional<Key> TildeKey(int number, Modifiers modifiers) {
  switch (number) {
    case 1:
    case 7:
      return NavigationKey(Navigation::kHome, modifiers);
    case 2:
      return NavigationKey(Navigation::kInsert, modifiers);
    case 3:
      return NavigationKey(Navigation::kDelete, modifiers);
    case 4:
    case 8:
      return NavigationKey(Navigation::kEnd, modifiers);
    case 5:
      return NavigationKey(Navigation::kPageUp, modifiers);
    case 6:
      return NavigationKey(Navigation::kPageDown, modifiers);
    default:
      break;
  }
  // The numbers skip 16 and 22, so each range has its own offset: 15 is F5, 17 is 17 - 11 = F6,
  // and 23 is 23 - 12 = F11.
  if (number >= 11 && number <= 15) return FunctionKey(number - 10, modifiers);
  if (number >= 17 && number <= 21) return FunctionKey(number - 11, modifiers);
  if (number == 23 || number == 24) return FunctionKey(number - 12, modifiers);
  // rxvt and the Linux console number Shift+F3..F10 on from F12's code.
  constexpr int kShiftedCodes[] = {25, 26, 28, 29, 31, 32, 33, 34};
  // Entry i stands for F(i + 3): 25 is F3 and 34 is F10. Modifiers that came with the sequence are
  // kept, so Alt or Ctrl still outranks the added Shift in FunctionKey.
  for (int i = 0; i < 8; ++i) {
    if (number == kShiftedCodes[i]) {
      Modifiers shifted = modifiers;
      shifted.shift = true;
      return FunctionKey(i + 3, shifted);
    }
  }
  return std::nullopt;
}

// A cursor or F1-F4 key named by the final letter of a CSI or SS3 sequence.
std::optional<Key> LetterKey(char letter, Modifiers modifiers) {
  switch (letter) {
    case 'A':
      return NavigationKey(Navigation::kUp, modifiers);
    case 'B':
      return NavigationKey(Navigation::kDown, modifiers);
    case 'C':
      return NavigationKey(Navigation::kRight, modifiers);
    case 'D':
      return NavigationKey(Navigation::kLeft, modifiers);
    case 'H':
      return NavigationKey(Navigation::kHome, modifiers);
    case 'F':
      return NavigationKey(Navigation::kEnd, modifiers);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(letter - 'P' + 1, modifiers);
    default:
      return std::nullopt;
  }
}

// kComplete without a key means a whole sequence that names no PC key and is swallowed.
// kNotASequence means the ESC stood alone and the bytes after it must be read again.
enum class Status { kIncomplete, kComplete, kNotASequence };
struct Parsed {
  Status status;
  std::optional<Key> key;
};

constexpr Parsed kIncomplete{Status::kIncomplete, std::nullopt};
constexpr Parsed kNotASequence{Status::kNotASequence, std::nullopt};
Parsed Complete(std::optional<Key> key) {
  return Parsed{Status::kComplete, key};
}

// The numbers of a parameter string such as "1;5" (sub-parameters after ':' ignored).
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers;
  while (true) {
    // Each pass takes one field, and the loop ends only after storing a number, so the result has
    // at least one entry even for empty text; ParseCsi relies on that when it reads numbers[0].
    const std::size_t end = text.find(';');
    std::string_view field = text.substr(0, end);
    field = field.substr(0, field.find(':'));
    int value = 0;
    // from_chars leaves value alone when the field is empty or too large for an int, so such a
    // field counts as 0.
    std::from_chars(field.data(), field.data() + field.size(), value);
    numbers.push_back(value);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return numbers;
}

// "ESC [ ..." with the ESC and the bracket taken off.
Parsed ParseCsi(std::string_view body) {
  if (body.empty()) return kIncomplete;
  if (body[0] == '[') {  // Linux console F1..F5
    if (body.size() == 1) return kIncomplete;
    // A second bracket is followed by one letter, A for F1 to E for F5; with another byte there
    // the whole sequence is dropped.
    if (body[1] >= 'A' && body[1] <= 'E') return Complete(FunctionKey(body[1] - 'A' + 1, {}));
    return Complete(std::nullopt);
  }
  for (std::size_t i = 0; i < body.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(body[i]);
    // A control or non-ASCII byte cannot belong to the sequence. If it is the ESC of the next key,
    // AbandonSequence reads it again as the start of a new sequence.
    if (byte < 0x20 || byte > 0x7E) return kNotASequence;
    // '$' ends rxvt's shifted keys; xterm sends it only in answers we never ask for.
    const bool final = (byte >= 0x40 && byte <= 0x7E) || byte == '$';
    if (!final) continue;
    // The final byte normally comes last, because the sequence is parsed after each byte. More can
    // follow it only when FeedByte held a keyless sequence open as the beginning of a defined one.
    if (i + 1 != body.size()) return kNotASequence;
    const std::string_view parameters = body.substr(0, i);
    if (!parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?') {
      return Complete(std::nullopt);  // private sequences (mouse reports and the like)
    }
    for (const char c : parameters) {
      // The range '0' to ';' is the digits, ':' and ';', which are neighbours in ASCII and all
      // that Parameters can split.
      if (!(c >= '0' && c <= ';')) return Complete(std::nullopt);  // intermediates
    }
    const std::vector<int> numbers = Parameters(parameters);
    const int first = numbers[0];
    // For "1;5A" first is 1 and the modifiers come from 5, bits 4, so the key is Ctrl+Up, code
    // 141.
    const Modifiers modifiers = ModifiersFromParameter(numbers.size() > 1 ? numbers[1] : 0);
    switch (byte) {
      case '~':
        return Complete(TildeKey(first, modifiers));
      case '^':
        // Here the final byte itself carries the modifiers: "5^" is Ctrl+PageUp, code 132,
        // whatever a second parameter says.
        return Complete(TildeKey(first, Modifiers{false, false, true}));
      case '$':
        return Complete(TildeKey(first, Modifiers{true, false, false}));
      case '@':
        return Complete(TildeKey(first, Modifiers{true, false, true}));
      case 'Z':
        return Complete(kShiftTab);
      case 'a':
      case 'b':
      case 'c':
      case 'd':  // rxvt's shifted cursor keys
        // No modifiers are passed, since Shift does not change the codes of the cursor keys.
        return Complete(LetterKey(static_cast<char>(byte - 'a' + 'A'), {}));
      default:
        return Complete(LetterKey(static_cast<char>(byte), modifiers));
    }
  }
  // No final byte so far. The length limit ends a sequence that never finishes, which would
  // otherwise go on swallowing typed text.
  return body.size() >= kLongestSequence ? Complete(std::nullopt) : kIncomplete;
}

// "ESC O ..." with the ESC and the O taken off.
Parsed ParseSs3(std::string_view body) {
  // Digits before the final byte are a modifier parameter: "5P" is Ctrl+F1, code 94. With nothing
  // but digits the parser waits for more, and gives up at four of them.
  std::size_t i = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
  if (i == body.size()) return i >= 4 ? Complete(std::nullopt) : kIncomplete;
  const unsigned char byte = static_cast<unsigned char>(body[i]);
  if (byte < 0x20 || byte > 0x7E) return kNotASequence;
  if (i + 1 != body.size()) return kNotASequence;
  int parameter = 0;
  std::from_chars(body.data(), body.data() + i, parameter);
  const Modifiers modifiers = ModifiersFromParameter(parameter);
  // The numeric keypad in application mode.
  constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyX";
  // Paired by position with the finals above, so both strings must keep the same length and order:
  // 'j' gives '*', 'p' gives '0' and 'X' gives '='.
  constexpr std::string_view kKeypadCharacters = "*+,-./0123456789=";
  if (const std::size_t k = kKeypadFinals.find(static_cast<char>(byte));
      k != std::string_view::npos) {
    return Complete(OrdinaryKey(static_cast<std::uint8_t>(kKeypadCharacters[k])));
  }
  switch (byte) {
    case 'M':
      return Complete(OrdinaryKey(13));
    case 'I':
      return Complete(OrdinaryKey(9));
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt's Ctrl+cursor keys
      return Complete(
          LetterKey(static_cast<char>(byte - 'a' + 'A'), Modifiers{false, false, true}));
    default:
      return Complete(LetterKey(static_cast<char>(byte), modifiers));
  }
}

// sequence starts with ESC. An ESC before another ESC is a key of its own:
// keys typed ahead arrive together, so Esc and then F2 must not read as Alt+F2.
Parsed ParseSequence(std::string_view sequence) {
  // A lone ESC may be the Esc key or the start of a sequence; only the next byte or a timeout can
  // tell.
  if (sequence.size() == 1) return kIncomplete;
  switch (sequence[1]) {
    case '[':
      return ParseCsi(sequence.substr(2));
    case 'O':
      return ParseSs3(sequence.substr(2));
    default:
      // Alt with a letter, sent as ESC and the letter, therefore comes out as Esc followed by that
      // letter unless a defined sequence claims it.
      return kNotASequence;
  }
}

}  // namespace

KeyDecoder::KeyDecoder() = default;

KeyDecoder::KeyDecoder(const std::array<char32_t, 128>& upperHalf)
    : utf8_(false), upperHalf_(upperHalf) {}

// Entries are searched in the order they were added, so of two with the same bytes the first
// counts.
void KeyDecoder::DefineSequence(std::string bytes, int cursesCode) {
  defined_.emplace_back(std::move(bytes), cursesCode);
}

void KeyDecoder::Feed(int input) {
  // Negative values, such as the ERR of curses, are ignored and leave a pending sequence as it is.
  if (input >= 0 && input <= 255) {
    FeedByte(static_cast<unsigned char>(input));
  } else if (input > 255) {
    FeedCursesKey(input);
  }
}

void KeyDecoder::Feed(std::string_view bytes) {
  for (const char byte : bytes) FeedByte(static_cast<unsigned char>(byte));
}

void KeyDecoder::Timeout() {
  // A half-received character is dropped without a key. A pending sequence may hold a further ESC
  // that starts another one when read again, hence the loop; each round leaves at least one byte
  // fewer, so it ends.
  utf8Remaining_ = 0;
  while (!sequence_.empty()) AbandonSequence();
}

std::optional<Key> KeyDecoder::Take() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

// The ESC was a key of its own: it becomes Escape and what followed it is read again.
void KeyDecoder::AbandonSequence() {
  // The rest is copied and sequence_ cleared first because FeedByte fills sequence_ again. It may
  // come back here, but with a shorter sequence each time. Escape goes out before the rest to keep
  // the order of typing.
  const std::string rest = sequence_.substr(1);
  sequence_.clear();
  Emit(OrdinaryKey(27));
  for (const char byte : rest) FeedByte(static_cast<unsigned char>(byte));
}

void KeyDecoder::FeedByte(unsigned char byte) {
  if (sequence_.empty()) {
    if (byte == kEsc) {
      utf8Remaining_ = 0;
      sequence_.push_back(static_cast<char>(byte));
      return;
    }
    FeedText(byte);
    return;
  }
  sequence_.push_back(static_cast<char>(byte));
  const Parsed parsed = ParseSequence(sequence_);
  // Defined sequences are consulted only once the parser has settled on no key, so they cannot
  // override a key it knows and are not tried while it still waits.
  if (parsed.status != Status::kIncomplete && !parsed.key) {
    bool prefix = false;
    for (const auto& [bytes, code] : defined_) {
      if (bytes == sequence_) {
        // Must be cleared before FeedCursesKey, whose Timeout() would otherwise turn these same
        // bytes into an Escape key and text.
        sequence_.clear();
        FeedCursesKey(code);
        return;
      }
      prefix = prefix || bytes.starts_with(sequence_);
    }
    // A longer defined sequence may still follow. Keeping the bytes leaves Waiting() true, so the
    // caller's timeout can end the wait.
    if (prefix) return;
  }
  switch (parsed.status) {
    case Status::kIncomplete:
      return;
    case Status::kComplete:
      sequence_.clear();
      if (parsed.key) Emit(*parsed.key);
      return;
    case Status::kNotASequence:
      AbandonSequence();
      return;
  }
}

void KeyDecoder::FeedText(unsigned char byte) {
  if (byte < 0x80) {
    // An ASCII byte cannot continue a multi-byte character, so an unfinished one is dropped.
    utf8Remaining_ = 0;
    switch (byte) {
      case 0:
        return;
      // Terminals differ in which of the two Backspace sends; both become 8. Line feed and
      // carriage return likewise both become Enter.
      case 8:
      case 127:
        Emit(OrdinaryKey(8));
        return;
      case 10:
      case 13:
        Emit(OrdinaryKey(13));
        return;
      default:
        Emit(OrdinaryKey(byte));
        return;
    }
  }
  if (!utf8_) {
    if (const char32_t character = upperHalf_[byte - 0x80]; character != 0)
      FeedCharacter(character);
    return;
  }
  if (byte < 0xC0) {  // a continuation byte
    if (utf8Remaining_ == 0) return;
    // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives 0xE9.
    utf8Character_ = (utf8Character_ << 6) | (byte & 0x3F);
    // Over-long forms of ASCII are no characters.
    if (--utf8Remaining_ == 0 && utf8Character_ >= 0x80) FeedCharacter(utf8Character_);
    return;
  }
  // A lead byte replaces any unfinished character. C0 and C1 could only begin over-long ASCII, and
  // bytes above F4 lie beyond Unicode, so they fall through to the last branch and start nothing.
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8Character_ = byte & 0x1F;
    utf8Remaining_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8Character_ = byte & 0x0F;
    utf8Remaining_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8Character_ = byte & 0x07;
    utf8Remaining_ = 3;
  } else {
    utf8Remaining_ = 0;
  }
}

void KeyDecoder::FeedCharacter(char32_t character) {
  if (const std::optional<std::uint8_t> code = UnicodeToCp437(character)) {
    Emit(OrdinaryKey(*code));
  }
}

void KeyDecoder::FeedCursesKey(int code) {
  // Pending input came first, so its keys must be queued before this one.
  Timeout();
  namespace ck = curses_key;
  const Modifiers none;
  if (code > ck::kF0 && code <= ck::kF0 + 63) {
    // Twelve keys to a group: plain, Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift.
    const int index = code - ck::kF0 - 1;
    // For kF0 + 29 the index is 28, so the group is 2, Ctrl, and the key is 28 % 12 + 1 = F5. Odd
    // groups have Shift.
    const int group = index / 12;
    const Modifiers modifiers{(group & 1) != 0, group >= 4, group == 2 || group == 3};
    Emit(FunctionKey(index % 12 + 1, modifiers));
    return;
  }
  switch (code) {
    case ck::kUp:
      return Emit(NavigationKey(Navigation::kUp, none));
    case ck::kDown:
      return Emit(NavigationKey(Navigation::kDown, none));
    case ck::kLeft:
    case ck::kShiftLeft:
      return Emit(NavigationKey(Navigation::kLeft, none));
    case ck::kRight:
    case ck::kShiftRight:
      return Emit(NavigationKey(Navigation::kRight, none));
    case ck::kHome:
    case ck::kShiftHome:
    case ck::kKeypadUpperLeft:
      return Emit(NavigationKey(Navigation::kHome, none));
    case ck::kEnd:
    case ck::kShiftEnd:
    case ck::kKeypadLowerLeft:
      return Emit(NavigationKey(Navigation::kEnd, none));
    case ck::kPageUp:
    case ck::kShiftPageUp:
    case ck::kKeypadUpperRight:
      return Emit(NavigationKey(Navigation::kPageUp, none));
    case ck::kPageDown:
    case ck::kShiftPageDown:
    case ck::kKeypadLowerRight:
      return Emit(NavigationKey(Navigation::kPageDown, none));
    case ck::kInsert:
    case ck::kShiftInsert:
      return Emit(NavigationKey(Navigation::kInsert, none));
    case ck::kDelete:
    case ck::kShiftDelete:
      return Emit(NavigationKey(Navigation::kDelete, none));
    case ck::kBackspace:
      return Emit(OrdinaryKey(8));
    case ck::kEnter:
      return Emit(OrdinaryKey(13));
    case ck::kBackTab:
      return Emit(kShiftTab);
    default:
      return;  // mouse, resize and keys the PC does not have
  }
}

std::vector<Key> DecodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  // Stands for the pause after the bytes; without it a trailing ESC would stay pending and be
  // lost.
  decoder.Timeout();
  std::vector<Key> keys;
  while (const std::optional<Key> key = decoder.Take()) keys.push_back(*key);
  return keys;
}

bool IsDecodedSequence(std::string_view bytes) {
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != kEsc) return false;
  KeyDecoder decoder;
  decoder.Feed(bytes);
  // Still waiting means the bytes are only the beginning of a sequence.
  if (decoder.Waiting()) return false;
  const std::optional<Key> key = decoder.Take();
  // "ESC [ A" gives Up alone and passes. "ESC x" gives Escape first, the mark of an abandoned
  // sequence, and fails; so do bytes that give a second key.
  return key && *key != OrdinaryKey(27) && !decoder.Take();
}

}  // namespace torve
