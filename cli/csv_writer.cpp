#include "cli/csv_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/visible_text.h"
#include "screen/money_text.h"
#include "screen/number_text.h"
#include "screen/shown_number.h"

namespace torve::cli {

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kFormulaStarts = "=+-@";
constexpr char kFormulaGuard = '\'';
// What a byte asks of a field: quotes, or a look for a control character
// (the C0 codes, DEL, and the lead byte of the C1 characters in UTF-8).
enum ByteNeed : std::uint8_t { kNothing, kQuotes, kControlCheck };
constexpr auto kByteNeeds = [] {
  std::array<ByteNeed, 256> needs{};
  for (int c = 0; c < 0x20; ++c) needs[static_cast<std::size_t>(c)] = kControlCheck;
  needs[0x7f] = kControlCheck;
  needs[0xc2] = kControlCheck;
  for (const char c : {',', kQuote}) needs[static_cast<unsigned char>(c)] = kQuotes;
  return needs;
}();

// Whether a text goes in quotes, whether it begins like a formula, and
// whether it may hold a control character.
bool NeedsQuoting(std::string_view text, bool& formula, bool& control) {
  formula = false;
  control = false;
  if (!text.empty()) {
    for (const char start : kFormulaStarts) formula |= text.front() == start;
  }
  bool quoted = formula;
  for (const char c : text) {
    const ByteNeed need = kByteNeeds[static_cast<unsigned char>(c)];
    quoted |= need == kQuotes;
    control |= need == kControlCheck;
  }
  return quoted;
}

// A text =1+2 comes out as "'=1+2", and a quote inside the text is written twice.
void AppendQuoted(std::string& out, std::string_view text, bool formula) {
  out += kQuote;
  if (formula) out += kFormulaGuard;
  for (const char c : text) {
    if (c == kQuote) out += kQuote;
    out += c;
  }
  out += kQuote;
}

}  // namespace

std::string CsvTextField(std::string_view text) {
  std::string field;
  CsvLine line(field);
  line.Text(text).End();
  field.pop_back();  // the line's LF
  return field;
}

// Only makes room; the caller must add what it wrote to used_.
char* CsvLine::Room(std::size_t bytes) {
  if (used_ + bytes > kBufferBytes) Flush();
  return buffer_ + used_;
}

void CsvLine::Put(std::string_view text) {
  if (text.empty()) return;  // an empty view may have no bytes at all to copy from
  if (text.size() > kBufferBytes / 2) {
    Flush();
    out_->append(text);
    return;
  }
  std::memcpy(Room(text.size()), text.data(), text.size());
  used_ += text.size();
}

void CsvLine::Flush() {
  out_->append(buffer_, used_);
  used_ = 0;
}

void CsvLine::Separate() {
  if (!first_) {
    *Room(1) = ',';
    ++used_;
  }
  first_ = false;
}

CsvLine& CsvLine::Text(std::string_view text) {
  Separate();
  bool formula = false;
  bool control = false;
  bool quoted = NeedsQuoting(text, formula, control);
  // No control character reaches a cell: each is written visibly instead,
  // the other bytes as they are. Without one the text needs no quotes for
  // a CR or LF either.
  std::string shown;
  if (control && NeedsVisibleEscape(text, StrayBytes::kKept)) {
    shown = VisiblyEscaped(text, StrayBytes::kKept);
    text = shown;
    quoted = NeedsQuoting(text, formula, control);
  }
  if (quoted) {
    Flush();
    AppendQuoted(*out_, text, formula);
  } else {
    Put(text);
  }
  return *this;
}

// Skips the formula check, so a number such as -5 stays unquoted where Text would guard it.
CsvLine& CsvLine::Number(std::string_view text) {
  Separate();
  Put(text);
  return *this;
}

CsvLine& CsvLine::Word(std::string_view text) {
  return Number(text);
}

CsvLine& CsvLine::Money(double dollars) {
  // Past 15 digits of dollars the cents no longer fit the count ShownCents
  // gives; the picture's own text is written.
  constexpr double kMostDollars = 1e15;
  if (!(std::fabs(dollars) < kMostDollars)) return Shown(dollars, 2);
  return Cents(ShownCents(dollars));
}

CsvLine& CsvLine::Cents(std::int64_t cents) {
  Separate();
  char* at = Room(CENTS_TEXT_ROOM);
  used_ += static_cast<std::size_t>(WriteCentsText(at, cents) - at);
  return *this;
}

CsvLine& CsvLine::Plain(double value) {
  Separate();
  Flush();
  AppendPlainNumber(*out_, value);
  return *this;
}

CsvLine& CsvLine::Integer(std::int64_t value) {
  Separate();
  // The longest value, -9223372036854775808, has 20 characters.
  constexpr std::size_t kMostChars = 20;
  char* at = Room(kMostChars);
  used_ += static_cast<std::size_t>(std::to_chars(at, at + kMostChars, value).ptr - at);
  return *this;
}

CsvLine& CsvLine::Shown(double value, int decimals) {
  Separate();
  char* at = Room(SHOWN_NUMBER_ROOM);
  const char* end = WriteShownNumber(at, value, decimals);
  // No result in the buffer: used_ has not moved, so the number is appended to the output instead.
  if (end == nullptr) {
    Flush();
    AppendShownNumber(*out_, value, decimals);
  } else {
    used_ += static_cast<std::size_t>(end - at);
  }
  return *this;
}

CsvLine& CsvLine::Flag(bool value) {
  return Number(value ? "1" : "0");
}

CsvLine& CsvLine::Empty() {
  Separate();
  return *this;
}

// Reads the line's own text, so it suits only a line made without an output buffer.
std::string CsvLine::str() {
  Flush();
  return own_ + "\n";
}

void CsvLine::End() {
  *Room(1) = '\n';
  ++used_;
  Flush();
}

}  // namespace torve::cli
