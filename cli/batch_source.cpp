/*
 * Opens a batch input and hands out blocks of records, which TakeRow turns into cells. Bytes come
 * from a stream or a file, pass through HeadSource when the delimiter has to be found, and are cut
 * up by the RecordBlockReader. The constructor already reads the first block: for CSV it builds
 * the layout from the first record and removes it, and Next hands on the rest before reading more.
 * TakeRow changes nothing in the source and works in the caller's scratch, so threads need a
 * scratch each.
 */
#include "cli/batch_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/command_line.h"
#include "cli/csv_reader.h"

namespace torve::cli {

namespace {

// What the system says of a failure (errno), after a colon, or nothing.
std::string ErrnoText(int error) {
  return error == 0 ? std::string() : std::string(": ") + std::strerror(error);
}

// A given format wins over the name. The endings are matched in lower case only, and standard
// input's "-" has neither, so it is CSV unless told otherwise.
bool IsJsonInput(const std::string& input, std::optional<OutputFormat> inputFormat) {
  if (inputFormat) return *inputFormat == OutputFormat::kJsonLines;
  return input.ends_with(".jsonl") || input.ends_with(".ndjson");
}

}  // namespace

std::size_t BatchSource::StreamInput::Read(char* buffer, std::size_t size) {
  // Cleared so that a failure that sets no errno is not reported with the reason of an older one.
  errno = 0;
  in_.read(buffer, static_cast<std::streamsize>(size));
  // Only bad() is an error: a read that meets the end also sets the fail bit, yet its bytes count.
  // A count of 0 is the end.
  if (in_.bad()) throw InputError(name_ + ": the input cannot be read" + ErrnoText(errno));
  return static_cast<std::size_t>(in_.gcount());
}

BatchSource::FileInput::FileInput(const std::string& path) : path_(path) {
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ < 0) throw FailureError(path + ErrnoText(errno));
  struct stat status {};
  // Opening a directory for reading succeeds, so it is caught here. The descriptor is closed by
  // hand because a constructor that throws never reaches its destructor.
  if (::fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor_);
    throw FailureError(path + ErrnoText(EISDIR));
  }
}

BatchSource::FileInput::~FileInput() {
  ::close(descriptor_);
}

std::size_t BatchSource::FileInput::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(descriptor_, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    // A read interrupted by a signal before it got any data is simply tried again.
    if (errno != EINTR) throw InputError(path_ + ": the input cannot be read" + ErrnoText(errno));
  }
}

// Reads ahead block by block until a line end, the end of input or more than kLongestRecord bytes,
// which bounds the memory a file without line ends can take. The view points into head_.
std::string_view BatchSource::HeadSource::FirstLine() {
  for (;;) {
    const std::string_view head(head_);
    if (ended_ || head.find_first_of("\r\n") != std::string_view::npos ||
        head.size() > RecordBlockReader::kLongestRecord)
      return head;
    const std::size_t had = head_.size();
    head_.resize(had + RecordBlockReader::kBlockBytes);
    const std::size_t count = source_.Read(head_.data() + had, RecordBlockReader::kBlockBytes);
    // Cuts off the room the read did not fill, so head_ holds input bytes only.
    head_.resize(had + count);
    ended_ = count == 0;
  }
}

std::size_t BatchSource::HeadSource::Read(char* buffer, std::size_t size) {
  if (at_ == head_.size()) return source_.Read(buffer, size);
  // Can return less than asked before the end: with 100 bytes held and 64 asked for, calls give
  // 64, then 36, and then go to the source.
  const std::size_t count = std::min(size, head_.size() - at_);
  std::memcpy(buffer, head_.data() + at_, count);
  at_ += count;
  return count;
}

BatchSource::BatchSource(const std::string& input, std::optional<OutputFormat> inputFormat,
                         std::istream& standardIn, char delimiter, std::size_t blockBytes)
    : jsonIn_(IsJsonInput(input, inputFormat)) {
  std::string name = "standard input";
  ByteSource* source = nullptr;
  if (input == kStandardInput) {
    // The sources are members, not locals, since reading goes on through them after the
    // constructor.
    source = &stream_.emplace(standardIn, name);
  } else {
    source = &file_.emplace(input);
    name = input;
  }
  // A read failure while opening is raised as FailureError; one met later in Next stays an
  // InputError.
  try {
    if (!jsonIn_ && delimiter == 0) {
      source = &head_.emplace(*source);
      delimiter = SniffCsvDelimiter(head_->FirstLine());
    }
    delimiter_ = delimiter == 0 ? ',' : delimiter;
    // Must follow the sniffing: the reader takes the wrapped source, which gives the bytes read
    // ahead once more.
    reader_.emplace(*source, jsonIn_ ? RecordStyle::kLines : RecordStyle::kCsv, blockBytes,
                    delimiter_);
    firstPending_ = reader_->Next(first_);
  } catch (const InputError& error) {
    throw FailureError(error.what());
  }
  // JSON Lines has no header, so every record of first_ is a row and an empty input is no error.
  if (jsonIn_) return;
  if (!firstPending_) throw UsageError(name + " is empty: a header row was expected");
  std::vector<std::string_view> header;
  const RecordBlock::Record& record = first_.records.front();
  const std::string_view problem = SplitCsvFields(
      first_.Data(record), first_.Data(record) + (record.end - record.begin), header, delimiter_);
  if (!problem.empty()) throw UsageError("the header row: " + std::string(problem));
  // The header's fields point into the first block, which the rows reuse.
  layout_.emplace(header);
  // Only the record's entry goes; the block may be left with no rows.
  first_.records.erase(first_.records.begin());
}

bool BatchSource::Next(RecordBlock& block) {
  if (firstPending_) {
    firstPending_ = false;
    // Empty when the header stood alone in its block; the reader is then asked for the next one.
    if (!first_.records.empty()) {
      // Swapped rather than copied, which hands over the block's contents whole.
      std::swap(block, first_);
      return true;
    }
  }
  return reader_->Next(block);
}

std::string BatchSource::TakeRow(RecordBlock& block, const RecordBlock::Record& record,
                                 RowScratch& scratch, BatchRow& row) const {
  // Nothing of the row before, whatever refuses this one.
  row = BatchRow{};
  row.line = record.line;
  // No layout means JSON Lines; the constructor sets one for each CSV input.
  if (!layout_) return scratch.json.TakeRow(block.Text(record), row);
  const std::string_view problem =
      SplitCsvFields(block.Data(record), block.Data(record) + (record.end - record.begin),
                     scratch.fields, delimiter_);
  return problem.empty() ? layout_->TakeRow(scratch.fields, row, scratch.passedThrough)
                         : std::string(problem);
}

}  // namespace torve::cli
