#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torve::cli {

// One line of CSV output (RFC 4180): fields joined by commas, '.' as the
// decimal point whatever the locale, ended by LF. A line either builds its own
// text (str()) or is added straight to an output buffer (End()), which is what
// a batch of millions of rows does. The fields gather in a small buffer of the
// line's own and reach the output at End() (or when the buffer is full), so
// that a row is a few appends, not one per field.
class CsvLine {
 public:
  CsvLine() : out_(&own_) {}
  explicit CsvLine(std::string& out) : out_(&out) {}
  CsvLine(const CsvLine&) = delete;
  CsvLine& operator=(const CsvLine&) = delete;

  // A text field: quoted when it holds a comma or a quote (a quote doubled
  // inside); a text a spreadsheet would run as a formula (one that begins
  // with =, +, -, @) is quoted with an apostrophe first. A control character
  // (tab, CR and LF too) is written visibly escaped (VisiblyEscaped), every
  // other byte as it is.
  CsvLine& Text(std::string_view text);
  // A number already in its text form ("1289.02"), written as it stands.
  CsvLine& Number(std::string_view text);
  // A text of ours that needs no quotes (a key such as "standard" or "ok"),
  // written as it stands without looking for characters to quote.
  CsvLine& Word(std::string_view text);
  // Dollars as the money pictures show them (Shown with 2 decimals), written
  // from their whole cents.
  CsvLine& Money(double dollars);
  // Whole cents as money (CentsText).
  CsvLine& Cents(std::int64_t cents);
  // A number in its plain text form (PlainNumberText).
  CsvLine& Plain(double value);
  // A whole number.
  CsvLine& Integer(std::int64_t value);
  // A number as a picture with that many decimals shows it (ShownNumberText).
  CsvLine& Shown(double value, int decimals);
  // true as 1, false as 0.
  CsvLine& Flag(bool value);
  // An empty field.
  CsvLine& Empty();

  // The line with its LF, for a line that builds its own text.
  std::string str();
  // Ends a line added to an output buffer; until then the output may lack
  // the line's last fields.
  void End();

 private:
  static constexpr std::size_t kBufferBytes = 256;
  void Separate();
  // Room for bytes more in the buffer (at most kBufferBytes), which is
  // emptied into the output first when they would not fit.
  char* Room(std::size_t bytes);
  void Put(std::string_view text);
  void Flush();

  std::string own_;
  std::string* out_;
  bool first_ = true;
  std::size_t used_ = 0;
  char buffer_[kBufferBytes];
};

// A text as a CSV field, as CsvLine::Text writes it.
std::string CsvTextField(std::string_view text);

}  // namespace torve::cli
