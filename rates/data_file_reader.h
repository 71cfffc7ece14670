#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_files.h"

namespace torve {

// Where a field of a data file begins: its line and its place among the fields
// of that line, both counted from 1.
struct FieldPosition {
  int line = 1;
  int field = 0;
};

// A field that could not be taken as what the loader asked for.
struct DataFileProblem {
  FieldPosition position;
  // "a number" or "a text": what the loader asked for.
  std::string expected;
  // The field as it stands in the file; empty when the file had ended.
  std::string found;
  bool fileEnded = false;
  // Fields asked for after the file had ended, this one included.
  int missingFields = 0;
};

// Every field a diagnosing reader took or could not take.
struct DataFileDiagnosis {
  std::vector<DataFileProblem> problems;
  // The numbers read, each with where it stands.
  std::vector<std::pair<FieldPosition, double>> numbers;
  bool sound() const { return problems.empty(); }
};

// Reads the fields of a data file in order: separated by commas or line ends,
// blanks and line ends before a field skipped, a text field in double quotes
// may hold commas, an unquoted one loses its trailing blanks. A field that cannot begin because the
// file has ended raises error 62; a number field that holds no number raises it as well, since a
// price silently read as 0 would quote a wrong bill.
//
// A diagnosing reader raises nothing: it notes each such field in its diagnosis
// and goes on (a bad number reads as 0, a field past the end as empty), so that
// one pass over a file finds all it would refuse, and only that.
class DataFileReader {
 public:
  // How a quoted text ends: at its first quote (the data files), or at a quote
  // that is not doubled, a doubled one standing for one quote (DEFAULT.DAT).
  enum class Quotes { kFirstCloses, kDoubledStandsForOne };

  explicit DataFileReader(std::string contents, Quotes quotes = Quotes::kFirstCloses)
      : contents_(std::move(contents)), quotes_(quotes) {}
  DataFileReader(std::string contents, DataFileDiagnosis& diagnosis)
      : contents_(std::move(contents)), diagnosis_(&diagnosis) {}

  std::string ReadText();
  // A text naming a file of the data directory itself: one with a path in it
  // ("../x", "/etc/shadow", "SUB\\X.DAT"), "." or ".." is refused as a
  // field of the wrong kind is (raised as 62, or noted), and reads as "".
  std::string ReadFileName();
  double ReadNumber();
  // A number that must not be below 0 (a price): a negative one is refused
  // as a field that holds no number is.
  double ReadNumberNotBelowZero();
  void SkipText() { (void)ReadText(); }

  // Where the field read last began.
  FieldPosition position() const { return fieldPosition_; }

 private:
  // Skips blanks and line ends; false (or error 62) when the file ends before a field.
  bool BeginField(std::string_view expected);
  // Skips trailing blanks and the one comma or line end that closes a field.
  void EndField();
  // Steps over one line end, a CR LF counting as one.
  void PassLineEnd();
  void Refuse(std::string_view expected, std::string found);
  double ReadNumberField(bool notBelowZero);
  // From the opening quote to just after the closing one.
  std::string ReadQuoted();

  std::string contents_;
  Quotes quotes_ = Quotes::kFirstCloses;
  std::size_t position_ = 0;
  FieldPosition next_;
  FieldPosition fieldPosition_;
  DataFileDiagnosis* diagnosis_ = nullptr;
};

// The contents of a data file, raising the RuntimeError of a file that cannot be read.
std::string ReadDataFile(const DosFileSystem& files, std::string_view name);

}  // namespace torve
