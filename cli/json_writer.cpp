/*
 * Turns a sequence of calls into JSON text, gathered in a fixed buffer on its way to the output
 * string. Place() puts the comma and line break of a key or value, Put() adds its bytes, and
 * Done() flushes once depth_ is 0. The position between calls lives in depth_, empty_ and
 * afterKey_, so calls must come in document order. Strings with nothing to escape are copied as
 * they stand; others go through nlohmann.
 */
#include "cli/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "screen/shown_number.h"

namespace torve::cli {

namespace {

// Bytes a JSON string holds as they stand: printable ASCII but the quote and
// the backslash. Anything else goes through nlohmann's own escaping.
constexpr auto kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x80; ++byte) plain[static_cast<std::size_t>(byte)] = true;
  plain['"'] = false;
  plain['\\'] = false;
  return plain;
}();

// The cast keeps bytes above 0x7F from becoming negative indexes where char is signed. An empty
// text counts as plain.
bool PlainJsonText(std::string_view text) {
  bool plain = true;
  for (const char c : text) plain &= kPlainBytes[static_cast<unsigned char>(c)];
  return plain;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr std::uint64_t kMostExactUnits = std::uint64_t{1} << 53;

// The double of a shown number's text: its units over a power of ten, both
// exact, is the same correctly rounded double as parsing the text.
double ShownDouble(const char* begin, const char* end, int decimals) {
  const bool negative = begin != end && *begin == '-';
  std::uint64_t units = 0;
  bool exact = decimals < static_cast<int>(std::size(kPowersOfTen));
  // For "-12.50" with 2 decimals the loop skips the point and gathers 1250 units; 1250 / 100 gives
  // 12.5, and the sign is put back last.
  for (const char* at = begin + (negative ? 1 : 0); at != end && exact; ++at) {
    if (*at == '.') continue;
    units = units * 10 + static_cast<std::uint64_t>(*at - '0');
    // Tested after each digit: units was at most 2^53 before, so ten times that plus a digit
    // cannot overflow 64 bits.
    exact = units <= kMostExactUnits;
  }
  if (exact) {
    const double magnitude =
        static_cast<double>(units) / kPowersOfTen[static_cast<std::size_t>(decimals)];
    return negative ? -magnitude : magnitude;
  }
  double number = 0;
  std::from_chars(begin, end, number);
  return number;
}

// Invalid UTF-8 becomes U+FFFD through the replace handler, where the default one would throw.
std::string EscapedJsonString(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  if (PlainJsonText(text)) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  out += EscapedJsonString(text);
}

void JsonWriter::Flush() {
  out_.append(buffer_, used_);
  used_ = 0;
}

// Put() comes here when text exceeds the room left. Flushing first keeps the order: with 1000
// bytes held, a text of 100 sends them out and starts the buffer anew, while one of over 1024
// bypasses it.
void JsonWriter::PutLong(std::string_view text) {
  Flush();
  if (text.size() > kBufferBytes) {
    out_ += text;
    return;
  }
  std::memcpy(buffer_, text.data(), text.size());
  used_ = text.size();
}

void JsonWriter::PutString(std::string_view text) {
  if (!PlainJsonText(text)) {
    Put(EscapedJsonString(text));
    return;
  }
  Put('"');
  Put(text);
  Put('"');
}

void JsonWriter::PutDouble(double value) {
  if (!std::isfinite(value)) {
    Put("null");
    return;
  }
  // nlohmann's own shortest form, so that the bytes are those of its dump.
  char text[64];
  const char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
  Put(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void JsonWriter::PutInteger(std::int64_t value) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  Put(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void JsonWriter::LineBreak() {
  Put('\n');
  for (int blanks = depth_ * indent_; blanks > 0; --blanks) Put(' ');
}

void JsonWriter::Place() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // The outermost value has no neighbours, and empty_[depth_ - 1] would lie before the array.
  if (depth_ == 0) return;
  bool& empty = empty_[depth_ - 1];
  if (!empty) Put(',');
  empty = false;
  if (indent_ >= 0) LineBreak();
}

void JsonWriter::Open(char bracket) {
  if (depth_ == kMostDepth) throw std::logic_error("JSON nested too deep for its writer");
  // Must run while depth_ still counts the parent, whose comma and indentation the bracket takes.
  Place();
  Put(bracket);
  empty_[depth_++] = true;
}

void JsonWriter::Close(char bracket) {
  // Lowered first so that the bracket lines up with the line that opened it. An empty container
  // gets no line break and stays {} or [].
  --depth_;
  if (indent_ >= 0 && !empty_[depth_]) LineBreak();
  Put(bracket);
  Done();
}

JsonWriter& JsonWriter::BeginObject() {
  Open('{');
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  Close('}');
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Open('[');
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  Close(']');
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  Place();
  PutString(name);
  if (indent_ >= 0) {
    Put(": ");
  } else {
    Put(':');
  }
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::PlainKey(std::string_view name) {
  Place();
  Put('"');
  Put(name);
  Put(indent_ >= 0 ? std::string_view("\": ") : std::string_view("\":"));
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  Place();
  PutString(text);
  Done();
  return *this;
}

JsonWriter& JsonWriter::Integer(std::int64_t value) {
  Place();
  PutInteger(value);
  Done();
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  Place();
  PutDouble(value);
  Done();
  return *this;
}

JsonWriter& JsonWriter::Shown(double value, int decimals) {
  Place();
  char text[SHOWN_NUMBER_ROOM];
  const char* end = WriteShownNumber(text, value, decimals);
  std::string longText;
  const char* begin = text;
  // With no result in text, the digits come from longText, which is declared outside this block
  // because begin and end point into it afterwards.
  if (end == nullptr) {
    longText = ShownNumberTextByDigits(value, decimals);
    begin = longText.data();
    end = begin + longText.size();
  }
  if (decimals == 0) {
    std::int64_t whole = 0;
    std::from_chars(begin, end, whole);
    PutInteger(whole);
  } else {
    PutDouble(ShownDouble(begin, end, decimals));
  }
  Done();
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Place();
  Put(value ? std::string_view("true") : std::string_view("false"));
  Done();
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Place();
  Put("null");
  Done();
  return *this;
}

}  // namespace torve::cli
