#include "cli/csv_writer.h"

namespace torve::cli {

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kNeedsQuoting = ",\"\r\n";
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
constexpr char kFormulaGuard = '\'';

}  // namespace

std::string CsvTextField(std::string_view text) {
  const bool formula = !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
  if (!formula && text.find_first_of(kNeedsQuoting) == std::string_view::npos) {
    return std::string(text);
  }
  std::string field(1, kQuote);
  if (formula) field += kFormulaGuard;
  for (const char c : text) {
    if (c == kQuote) field += kQuote;
    field += c;
  }
  field += kQuote;
  return field;
}

void CsvLine::Separate() {
  if (!first_) line_ += ',';
  first_ = false;
}

CsvLine& CsvLine::Text(std::string_view text) {
  Separate();
  line_ += CsvTextField(text);
  return *this;
}

CsvLine& CsvLine::Number(std::string_view text) {
  Separate();
  line_ += text;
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
