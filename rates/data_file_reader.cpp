#include "rates/data_file_reader.h"

#include <charconv>
#include <cmath>

#include "platform/runtime_error.h"

namespace torve {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}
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

}  // namespace

void DataFileReader::BeginField() {
  while (position_ < contents_.size() &&
         (IsBlank(contents_[position_]) || IsLineEnd(contents_[position_]))) {
    ++position_;
  }
  if (position_ >= contents_.size()) throw RuntimeError(kErrorInputPastEnd);
}

void DataFileReader::EndField() {
  while (position_ < contents_.size() && IsBlank(contents_[position_])) ++position_;
  if (position_ >= contents_.size()) return;
  if (contents_[position_] == ',') {
    ++position_;
  } else if (contents_[position_] == '\r') {
    ++position_;
    if (position_ < contents_.size() && contents_[position_] == '\n') ++position_;
  } else if (contents_[position_] == '\n') {
    ++position_;
  }
}

std::string DataFileReader::ReadText() {
  BeginField();
  std::string value;
  if (contents_[position_] == '"') {
    const std::size_t start = position_ + 1;
    const std::size_t close = contents_.find('"', start);
    const std::size_t end = close == std::string::npos ? contents_.size() : close;
    value = contents_.substr(start, end - start);
    position_ = close == std::string::npos ? end : end + 1;
    // Whatever stands between the closing quote and the separator is no part of the value.
    while (position_ < contents_.size() && contents_[position_] != ',' &&
           !IsLineEnd(contents_[position_])) {
      ++position_;
    }
  } else {
    const std::size_t start = position_;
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

double DataFileReader::ReadNumber() {
  BeginField();
  const std::size_t start = position_;
  while (position_ < contents_.size() && contents_[position_] != ',' &&
         !IsBlank(contents_[position_]) && !IsLineEnd(contents_[position_])) {
    ++position_;
  }
  const std::string text = contents_.substr(start, position_ - start);
  EndField();

  // A typing slip in a price must not be read as 0: the file counts as damaged.
  if (!IsDecimalNumber(text)) throw RuntimeError(kErrorInputPastEnd);
  const char* first = text.data();
  if (*first == '+') ++first;
  double value = 0;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    throw RuntimeError(kErrorInputPastEnd);
  }
  return value;
}

}  // namespace torve
