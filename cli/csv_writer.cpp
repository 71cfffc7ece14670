#include "cli/csv_writer.h"

#include <array>
#include <charconv>
#include <cstring>

#include "screen/number_text.h"
#include "screen/shown_number.h"

namespace torve::cli {

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
constexpr char kFormulaGuard = '\'';
// The characters that put a field in quotes.
constexpr auto kQuotedCharacters = [] {
  std::array<bool, 256> quoted{};
  for (const char c : {',', kQuote, '\r', '\n'}) quoted[static_cast<unsigned char>(c)] = true;
  return quoted;
}();

// Whether a text goes in quotes, and whether it begins like a formula.
bool NeedsQuoting(std::string_view text, bool& formula) {
  formula = false;
  if (!text.empty()) {
    for (const char start : kFormulaStarts) formula |= text.front() == start;
  }
  if (formula) return true;
  for (const char c : text) {
    if (kQuotedCharacters[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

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
  if (NeedsQuoting(text, formula)) {
    Flush();
    AppendQuoted(*out_, text, formula);
  } else {
    Put(text);
  }
  return *this;
}

CsvLine& CsvLine::Number(std::string_view text) {
  Separate();
  Put(text);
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
  constexpr std::size_t kMostChars = 20;
  char* at = Room(kMostChars);
  used_ += static_cast<std::size_t>(std::to_chars(at, at + kMostChars, value).ptr - at);
  return *this;
}

CsvLine& CsvLine::Shown(double value, int decimals) {
  Separate();
  char* at = Room(SHOWN_NUMBER_ROOM);
  const char* end = WriteShownNumber(at, value, decimals);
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
