#include "cli/csv_writer.h"

#include <charconv>

#include "screen/shown_number.h"

namespace torve::cli {

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
constexpr char kFormulaGuard = '\'';

}  // namespace

void AppendCsvTextField(std::string& out, std::string_view text) {
  const bool formula = !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
  bool needsQuoting = formula;
  for (const char c : text) {
    if (c == ',' || c == kQuote || c == '\r' || c == '\n') {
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
