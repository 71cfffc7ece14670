/*
 * Turns the bytes of a data file into text and number fields in one forward pass. A read calls
 * BeginField, which skips to the field and records its place, then gathers characters, and
 * EndField takes the separator so that the next read starts on the next field. next_ counts along
 * with the reader, while fieldPosition_ stays at the start of the latest field. A field of the
 * wrong kind goes to Refuse, which throws when there is no diagnosis and otherwise notes the
 * problem, and the read then gives 0 or an empty text.
 */
#include "rates/data_file_reader.h"

#include <charconv>
#include <cmath>

#include "platform/ascii_text.h"
#include "platform/runtime_error.h"

namespace torve {

namespace {

constexpr std::string_view kNumber = "a number";
constexpr std::string_view kFiniteNumber = "a finite number";
constexpr std::string_view kNumberNotBelowZero = "a number not below 0";
constexpr std::string_view kFileOfTheDirectory = "the name of a file in the data directory";

bool NamesAFileOfTheDirectory(std::string_view name) {
  // The length 3 is given because the set ends in a NUL, which a plain C string would lose.
  return name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}
constexpr std::string_view kText = "a text";
constexpr char kQuote = '"';

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal number and nothing else: sign, digits with an optional point (at
// least one digit), an optional exponent with digits of its own.
bool IsDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together: "5." and ".5" pass, "." and "-" do not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

// The finite value of a decimal number text; false for anything else.
bool ParseNumber(std::string_view text, double& value) {
  // This check comes first because from_chars alone would also take "inf" and "nan".
  if (!IsDecimalNumber(text)) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts a leading minus but no plus.
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && std::isfinite(value);
}

}  // namespace

std::string ReadDataFile(const DosFileSystem& files, std::string_view name) {
  return files.ReadFile(name);
}

void DataFileReader::PassLineEnd() {
  // The caller must stand on a line end. The count goes back to 0 because BeginField adds 1 for
  // the first field of the new line.
  if (contents_[position_] == '\r' && position_ + 1 < contents_.size() &&
      contents_[position_ + 1] == '\n') {
    ++position_;
  }
  ++position_;
  ++next_.line;
  next_.field = 0;
}

void DataFileReader::Refuse(std::string_view expected, std::string found) {
  if (diagnosis_ == nullptr) throw RuntimeError(kErrorInputPastEnd);
  // The place is still right after EndField has moved on, since fieldPosition_ changes only in
  // BeginField.
  diagnosis_->problems.push_back(
      DataFileProblem{fieldPosition_, std::string(expected), std::move(found), false, 0});
}

bool DataFileReader::BeginField(std::string_view expected) {
  while (position_ < contents_.size()) {
    if (IsBlank(contents_[position_])) {
      ++position_;
    } else if (IsLineEnd(contents_[position_])) {
      PassLineEnd();
    } else {
      break;
    }
  }
  if (position_ < contents_.size()) {
    ++next_.field;
    fieldPosition_ = next_;
    return true;
  }
  if (diagnosis_ == nullptr) throw RuntimeError(kErrorInputPastEnd);
  // Past the end only the first missing field is noted; the others are counted with it.
  std::vector<DataFileProblem>& problems = diagnosis_->problems;
  // Three reads past the end leave one problem with missingFields 3, placed one field after the
  // last one begun.
  if (problems.empty() || !problems.back().fileEnded) {
    fieldPosition_ = FieldPosition{next_.line, next_.field + 1};
    problems.push_back(DataFileProblem{fieldPosition_, std::string(expected), "", true, 0});
  }
  ++problems.back().missingFields;
  return false;
}

void DataFileReader::EndField() {
  while (position_ < contents_.size() && IsBlank(contents_[position_])) ++position_;
  if (position_ >= contents_.size()) return;
  // One comma at most is taken, so "A,,B" gives an empty text between A and B. Where neither comma
  // nor line end follows, nothing is taken: in "12 34" the 34 becomes the next number field.
  if (contents_[position_] == ',') {
    ++position_;
  } else if (IsLineEnd(contents_[position_])) {
    PassLineEnd();
  }
}

std::string DataFileReader::ReadQuoted() {
  std::string value;
  ++position_;
  while (position_ < contents_.size()) {
    const char c = contents_[position_];
    if (c == kQuote) {
      ++position_;
      // The text "A""B" in the file reads as A when the first quote closes, and as A"B when a
      // doubled quote stands for one.
      if (quotes_ == Quotes::kFirstCloses || position_ >= contents_.size() ||
          contents_[position_] != kQuote) {
        break;
      }
      value += kQuote;
      ++position_;
    } else if (IsLineEnd(c)) {
      // The line end is kept in the value byte for byte, so a CR LF stays two characters.
      const std::size_t lineEnd = position_;
      PassLineEnd();
      value.append(contents_, lineEnd, position_ - lineEnd);
      next_.field = 1;  // the text's end counts as the first field of its new line
    } else {
      value += c;
      ++position_;
    }
  }
  return value;
}

std::string DataFileReader::ReadText() {
  if (!BeginField(kText)) return {};
  std::string value;
  if (contents_[position_] == kQuote) {
    value = ReadQuoted();
    // Whatever stands between the closing quote and the separator is no part of the value.
    while (position_ < contents_.size() && contents_[position_] != ',' &&
           !IsLineEnd(contents_[position_])) {
      ++position_;
    }
  } else {
    const std::size_t start = position_;
    // A quote that is not the field's first character is plain text here.
    while (position_ < contents_.size() && contents_[position_] != ',' &&
           !IsLineEnd(contents_[position_])) {
      ++position_;
    }
    std::size_t end = position_;
    while (end > start && IsBlank(contents_[end - 1])) --end;
    value = contents_.substr(start, end - start);
  }
  EndField();
  return value;
}

std::string DataFileReader::ReadFileName() {
  std::string name = ReadText();
  if (NamesAFileOfTheDirectory(name)) return name;
  Refuse(kFileOfTheDirectory, std::move(name));
  return {};
}

double DataFileReader::ReadNumber() {
  return ReadNumberField(false);
}

double DataFileReader::ReadNumberNotBelowZero() {
  return ReadNumberField(true);
}

double DataFileReader::ReadNumberField(bool notBelowZero) {
  if (!BeginField(kNumber)) return 0;
  const std::size_t start = position_;
  while (position_ < contents_.size() && contents_[position_] != ',' &&
         !IsBlank(contents_[position_]) && !IsLineEnd(contents_[position_])) {
    ++position_;
  }
  const std::string_view text(contents_.data() + start, position_ - start);
  double value = 0;
  // A typing slip in a price must not be read as 0: the file counts as damaged.
  const bool parsed = ParseNumber(text, value);
  // "1E999" has the form of a number but no finite value, so its problem asks for a finite number;
  // "12x" asks for a number.
  const std::string_view expected = IsDecimalNumber(text) ? kFiniteNumber : kNumber;
  std::string found(text);
  // The field is closed before any refusal, so a diagnosing reader goes on with the next field and
  // not with the rest of this one.
  EndField();
  if (!parsed) {
    Refuse(expected, std::move(found));
    return 0;
  }
  if (notBelowZero && value < 0) {
    Refuse(kNumberNotBelowZero, std::move(found));
    return 0;
  }
  // Refused numbers have returned by now, so only accepted ones are listed.
  if (diagnosis_ != nullptr) diagnosis_->numbers.emplace_back(fieldPosition_, value);
  return value;
}

}  // namespace torve
