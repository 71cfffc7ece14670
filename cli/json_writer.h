#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torve::cli {

// Writes a JSON text straight into an output buffer, member by member, with
// no document in between: the same bytes as nlohmann's dump of the same
// values (compact, or indented by indent blanks a level; texts as UTF-8
// with a byte that is not written as U+FFFD; numbers in its shortest
// round-trip form, 15.0 and not 15). The caller writes members in the order
// it wants and keeps the structure well formed. The bytes gather in a small
// buffer of the writer's own and reach the output when the outermost value
// is complete (or the buffer is full).
class JsonWriter {
 public:
  // indent < 0: all on one line.
  explicit JsonWriter(std::string& out, int indent = -1) : out_(out), indent_(indent) {}
  ~JsonWriter() { Flush(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // A member's name; its value follows.
  JsonWriter& Key(std::string_view name);
  // The same for a name of printable ASCII with no quote or backslash (the
  // names of our own members), written without looking at it.
  JsonWriter& PlainKey(std::string_view name);

  JsonWriter& String(std::string_view text);
  JsonWriter& Integer(std::int64_t value);
  // A double; null when not finite, as nlohmann writes it.
  JsonWriter& Number(double value);
  // A number as a picture with that many decimals shows it: a whole number
  // for none, else the double of that text.
  JsonWriter& Shown(double value, int decimals);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

 private:
  static constexpr int kMostDepth = 16;
  static constexpr std::size_t kBufferBytes = 1024;
  // Before a value or a member: the comma and line break of its place.
  void Place();
  void Open(char bracket);
  void Close(char bracket);
  void LineBreak();
  // After a value: a value complete at the outermost level goes out.
  void Done() {
    if (depth_ == 0) Flush();
  }
  void Put(char c) {
    if (used_ == kBufferBytes) Flush();
    buffer_[used_++] = c;
  }
  void Put(std::string_view text) {
    if (text.size() <= kBufferBytes - used_) {
      for (std::size_t i = 0; i < text.size(); ++i) buffer_[used_ + i] = text[i];
      used_ += text.size();
    } else {
      PutLong(text);
    }
  }
  void PutLong(std::string_view text);
  void PutString(std::string_view text);
  void PutDouble(double value);
  void PutInteger(std::int64_t value);
  void Flush();

  std::string& out_;
  int indent_;
  int depth_ = 0;
  bool empty_[kMostDepth] = {};
  // A key was written: its value goes right after it.
  bool afterKey_ = false;
  std::size_t used_ = 0;
  char buffer_[kBufferBytes];
};

// A text as a JSON string with its quotes, as JsonWriter::String writes it.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace torve::cli
