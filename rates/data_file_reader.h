#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace torve {

// Reads the fields of a data file in order: separated by commas or line ends,
// blanks and line ends before a field skipped, a text field in double quotes
// may hold commas, an unquoted one loses its trailing blanks. A field that cannot begin because the
// file has ended raises error 62; a number field that holds no number raises it as well, since a
// price silently read as 0 would quote a wrong bill.
class DataFileReader {
 public:
  explicit DataFileReader(std::string contents) : contents_(std::move(contents)) {}
  std::string ReadText();
  double ReadNumber();
  void SkipText() { (void)ReadText(); }

 private:
  // Skips blanks and line ends; raises 62 when the file ends before a field.
  void BeginField();
  // Skips trailing blanks and the one comma or line end that closes a field.
  void EndField();

  std::string contents_;
  std::size_t position_ = 0;
};

}  // namespace torve
