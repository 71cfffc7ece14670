#pragma once

#include <string>
#include <string_view>

namespace torve::cli {

// One line of CSV output (RFC 4180): fields joined by commas, '.' as the
// decimal point whatever the locale, ended by LF.
class CsvLine {
 public:
  // A text field: quoted when it holds a comma, a quote, CR or LF (a quote
  // doubled inside); a text a spreadsheet would run as a formula (one that
  // begins with =, +, -, @, a tab or CR) is quoted with an apostrophe first.
  CsvLine& Text(std::string_view text);
  // A number already in its text form ("1289.02"), written as it stands.
  CsvLine& Number(std::string_view text);
  // true as 1, false as 0.
  CsvLine& Flag(bool value);
  // An empty field.
  CsvLine& Empty();

  // The line with its LF.
  std::string str() const { return line_ + "\n"; }

 private:
  void Separate();
  std::string line_;
  bool first_ = true;
};

// A text as a CSV field, by the rules of CsvLine::Text.
std::string CsvTextField(std::string_view text);

}  // namespace torve::cli
