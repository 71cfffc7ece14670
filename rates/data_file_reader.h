#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torve {

// Reads the fields of a data file in order: separated by commas or line ends,
// blanks and line ends before a field skipped, a text field in double quotes
// may hold commas. A field that cannot begin because the file has ended raises
// error 62; a number field that holds no number raises it as well, since a
// price silently read as 0 would quote a wrong bill.
class DataFileReader {
 public:
  explicit DataFileReader(std::string contents) : contents_(std::move(contents)) {}
  std::string ReadText();
  double ReadNumber();
  void SkipText() { (void)ReadText(); }

 private:
  std::string contents_;
  std::size_t position_ = 0;
};

}  // namespace torve
