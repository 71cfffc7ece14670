#include "cli/csv_writer.h"

#include <array>
#include <charconv>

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

}  // namespace

void AppendCsvTextField(std::string& out, std::string_view text) {
  bool formula = false;
  if (!text.empty()) {
    for (const char start : kFormulaStarts) formula |= text.front() == start;
  }
  bool needsQuoting = formula;
  for (const char c : text) {
    if (kQuotedCharacters[static_cast<unsigned char>(c)]) {
      needsQuoting = true;
      break;
    }
  }
  if (!needsQuoting) {
    out += text;
    return;
  }
  out += kQuote;
  if (formula) out += kFormulaGuard;
  for (const char c : text) {
    if (c == kQuote) out += kQuote;
    out += c;
  }
  out += kQuote;
}

std::string CsvTextField(std::string_view text) {
  std::string field;
  AppendCsvTextField(field, text);
  return field;
}

void CsvLine::Separate() {
  if (!first_) *out_ += ',';
  first_ = false;
}

CsvLine& CsvLine::Text(std::string_view text) {
  Separate();
  AppendCsvTextField(*out_, text);
  return *this;
}

CsvLine& CsvLine::Number(std::string_view text) {
  Separate();
  *out_ += text;
  return *this;
}

CsvLine& CsvLine::Plain(double value) {
  Separate();
  AppendPlainNumber(*out_, value);
  return *this;
}

CsvLine& CsvLine::Integer(std::int64_t value) {
  Separate();
  char buffer[24];
  out_->append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  return *this;
}

CsvLine& CsvLine::Shown(double value, int decimals) {
  Separate();
  AppendShownNumber(*out_, value, decimals);
  return *this;
}

CsvLine& CsvLine::Flag(bool value) {
  return Number(value ? "1" : "0");
}

CsvLine& CsvLine::Empty() {
  Separate();
  return *this;
}

}  // namespace torve::cli
