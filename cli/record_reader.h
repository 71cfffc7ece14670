#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace torve {

// An input that cannot be read on: a failing read, or a record too long to be one.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes of an input, a piece at a time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; 0 only at the end. Raises InputError.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A text in memory, handed out in pieces of at most pieceSize bytes (as a pipe might).
class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string_view text, std::size_t pieceSize = SIZE_MAX)
      : text_(text), pieceSize_(pieceSize) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view text_;
  std::size_t pieceSize_;
};

// How records end: CSV records at a line end outside double quotes (a quoted
// field may hold line ends), JSON Lines records at every line end.
enum class RecordStyle { kCsv, kLines };

// Whole records of an input, many at a time: a block owns its bytes, so it
// can be handed to another thread and parsed there in place.
struct RecordBlock {
  struct Record {
    std::size_t begin = 0;  // offsets into bytes; the line end is left out
    std::size_t end = 0;
    std::int64_t line = 0;  // the line the record begins on, from 1
  };
  std::string bytes;
  std::vector<Record> records;

  std::string_view Text(const Record& record) const {
    return std::string_view(bytes).substr(record.begin, record.end - record.begin);
  }
  char* Data(const Record& record) { return bytes.data() + record.begin; }
};

// Cuts an input into blocks of whole records. A UTF-8 byte order mark at the
// start is skipped; CR LF, LF and a CR alone each end a line; blank and
// whitespace-only lines are no records.
// Memory stays at about two blocks whatever the input's size.
class RecordBlockReader {
 public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  // The longest record, its line end left out (longer: InputError).
  static constexpr std::size_t kLongestRecord = 1024 * 1024;

  // delimiter: what separates the fields of a CSV record.
  RecordBlockReader(ByteSource& source, RecordStyle style, std::size_t blockBytes = kBlockBytes,
                    char delimiter = ',')
      : source_(source), style_(style), blockBytes_(blockBytes), delimiter_(delimiter) {}

  // The next block (its buffers are reused); false when the input is spent.
  // Raises InputError.
  bool Next(RecordBlock& block);

 private:
  enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };

  // Steps the scan over one byte; true when it ends a record.
  bool Step(char c);
  // Takes the bytes from scanned to the next line end at once where no quote
  // can be among them, ending the record there; false where they must be
  // stepped through.
  bool ScanPlainLine(RecordBlock& block, const std::string& bytes, std::size_t& scanned,
                     std::size_t& recordStart, std::int64_t& recordLine);
  void Fill(std::string& bytes);
  InputError TooLong(std::int64_t line, bool open) const;
  void AddRecord(RecordBlock& block, std::size_t begin, std::size_t end, std::int64_t line);

  ByteSource& source_;
  RecordStyle style_;
  std::size_t blockBytes_;
  char delimiter_;
  State state_ = State::kFieldStart;
  bool ended_ = false;
  bool orderMarkChecked_ = false;
  // A CR that ended the last read, held back until the byte after it is known.
  bool heldCarriageReturn_ = false;
  // The start of a record that the last block could not hold, already scanned.
  std::string carry_;
  std::int64_t carryLine_ = 1;
  std::int64_t line_ = 1;
};

}  // namespace torve
