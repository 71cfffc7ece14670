#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_input.h"
#include "cli/output_format.h"
#include "cli/record_reader.h"

namespace torve::cli {

// The rows of a batch input: a file, or standard input for "-"; CSV with its
// header row or JSON Lines (by inputFormat, else by the file's name), cut
// into blocks of records that any thread can turn into rows.
class BatchSource {
 public:
  static constexpr const char* kStandardInput = "-";

  // Opens the input and reads its header. delimiter: what separates CSV
  // fields, 0 to find it from the header line (SniffCsvDelimiter). Raises
  // FailureError for a file that cannot be opened or read and UsageError for
  // an empty CSV input or a bad header.
  BatchSource(const std::string& input, std::optional<OutputFormat> inputFormat,
              std::istream& standardIn, char delimiter = 0,
              std::size_t blockBytes = RecordBlockReader::kBlockBytes);
  BatchSource(const BatchSource&) = delete;
  BatchSource& operator=(const BatchSource&) = delete;

  bool JsonInput() const { return jsonIn_; }
  // The CSV input's layout; nullptr for JSON Lines.
  const CsvLayout* Layout() const { return layout_ ? &*layout_ : nullptr; }

  // The next block of row records (the header row left out); false at the
  // end. Raises InputError.
  bool Next(RecordBlock& block);

  // What one thread needs to turn records into rows.
  struct RowScratch {
    std::vector<std::string_view> fields;
    std::vector<std::string_view> passedThrough;
    JsonRowReader json;
  };
  // The cells of one record of block (they point into the block or the
  // scratch), or why the record does not make a row.
  std::string TakeRow(RecordBlock& block, const RecordBlock::Record& record, RowScratch& scratch,
                      BatchRow& row) const;

 private:
  // A std::istream as the bytes of an input.
  class StreamInput : public ByteSource {
   public:
    StreamInput(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}
    std::size_t Read(char* buffer, std::size_t size) override;

   private:
    std::istream& in_;
    std::string name_;
  };

  // A file named on the command line, read straight from its descriptor.
  class FileInput : public ByteSource {
   public:
    // Raises FailureError for a file that cannot be opened or is a directory.
    explicit FileInput(const std::string& path);
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;
    ~FileInput() override;
    std::size_t Read(char* buffer, std::size_t size) override;

   private:
    std::string path_;
    int descriptor_ = -1;
  };

  // An input whose first line is read ahead (to find its delimiter), then handed on whole.
  class HeadSource : public ByteSource {
   public:
    explicit HeadSource(ByteSource& source) : source_(source) {}
    // The input's bytes up to its first line end at least (all, when shorter).
    std::string_view FirstLine();
    std::size_t Read(char* buffer, std::size_t size) override;

   private:
    ByteSource& source_;
    std::string head_;
    std::size_t at_ = 0;
    bool ended_ = false;
  };

  bool jsonIn_ = false;
  char delimiter_ = ',';
  std::optional<StreamInput> stream_;
  std::optional<FileInput> file_;
  std::optional<HeadSource> head_;
  std::optional<RecordBlockReader> reader_;
  std::optional<CsvLayout> layout_;
  // The first block, the header row taken out, until Next hands it on.
  RecordBlock first_;
  bool firstPending_ = false;
};

}  // namespace torve::cli
