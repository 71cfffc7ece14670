/*
 * Checks how text is cut into records and fields by running a TextSource through a
 * RecordBlockReader and, for CSV, on through SplitCsvFields. CsvRecords drains the reader block by
 * block and copies what it finds into ReadRecord values, which the table test compares whole with
 * hand-written lists. The last two tests drive the reader directly, one in the line style and one
 * up to the error for an overlong record.
 */
#include "cli/record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/csv_reader.h"

namespace torve {
namespace {

struct ReadRecord {
  std::int64_t line;
  std::vector<std::string> fields;
  std::string problem;
  // Line, fields and problem all count, so a record with the right text but the wrong starting
  // line still fails.
  bool operator==(const ReadRecord&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadRecord.
void PrintTo(const ReadRecord& record, std::ostream* out) {
  *out << "line " << record.line << ": " << ::testing::PrintToString(record.fields) << " "
       << record.problem;
}

// Every CSV record of a text, read in blocks of blockBytes from pieces of pieceSize bytes.
std::vector<ReadRecord> CsvRecords(const std::string& text, std::size_t blockBytes,
                                   std::size_t pieceSize) {
  TextSource source(text, pieceSize);
  RecordBlockReader reader(source, RecordStyle::kCsv, blockBytes);
  RecordBlock block;
  std::vector<std::string_view> fields;
  std::vector<ReadRecord> records;
  while (reader.Next(block)) {
    for (const RecordBlock::Record& record : block.records) {
      const std::string_view problem = SplitCsvFields(
          block.Data(record), block.Data(record) + (record.end - record.begin), fields);
      // A refused record keeps whatever fields it had before the fault; only the fault counts.
      if (!problem.empty()) fields.clear();
      // The fields are views, and the next call of Next reuses the block, so they are copied into
      // owned strings here.
      records.push_back({record.line, {fields.begin(), fields.end()}, std::string(problem)});
    }
  }
  return records;
}

struct CsvCase {
  const char* what;
  std::string text;
  std::vector<ReadRecord> records;
};

// Each text is read whole, in blocks of a few bytes and from a pipe of
// single bytes: the records and their lines come out the same.
TEST(CsvRecordsTest, QuotingLineEndsAndLines) {
  const std::vector<CsvCase> cases = {
      {"LF and CR LF",
       "a,b\nc,d\r\ne,f",
       {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}, {3, {"e", "f"}, ""}}},
      {"byte order mark",
       "\xEF\xBB\xBFname,kw\n1,2\n",
       {{1, {"name", "kw"}, ""}, {2, {"1", "2"}, ""}}},
      {"mark only at the start",
       "a\n\xEF\xBB\xBF"
       "b\n",
       {{1, {"a"}, ""},
        {2,
         {"\xEF\xBB\xBF"
          "b"},
         ""}}},
      {"quoted comma, quote and line end",
       "\"Smith, J\",\"say \"\"hi\"\"\",\"two\r\nlines\"\nnext\n",
       {{1, {"Smith, J", "say \"hi\"", "two\r\nlines"}, ""}, {3, {"next"}, ""}}},
      {"empty fields", ",,\n\"\",x,\n", {{1, {"", "", ""}, ""}, {2, {"", "x", ""}, ""}}},
      {"blank lines are no records", "\n\r\na\n\n\nb\n", {{3, {"a"}, ""}, {6, {"b"}, ""}}},
      {"quote inside an unquoted field", "ab\"c,d\ne\n", {{1, {"ab\"c", "d"}, ""}, {2, {"e"}, ""}}},
      {"a quote inside an unquoted field, then a quoted line end",
       "x\nab\"c,\"d\ne\",f\ng\n",
       {{1, {"x"}, ""}, {2, {"ab\"c", "d\ne", "f"}, ""}, {4, {"g"}, ""}}},
      {"text after a closing quote",
       "\"ab\"c,d\ne\n",
       {{1, {}, "text follows the closing quote of a field"}, {2, {"e"}, ""}}},
      {"quote never closed",
       "a\n\"b,c\nd\n",
       {{1, {"a"}, ""}, {2, {}, "a quoted field is never closed"}}},
  };
  for (const CsvCase& c : cases) {
    // With pieces of one byte, CR LF pairs, doubled quotes and the three-byte mark all arrive
    // split.
    for (const auto& [blockBytes, pieceSize] :
         std::vector<std::pair<std::size_t, std::size_t>>{{65536, SIZE_MAX}, {3, 5}, {1, 1}}) {
      EXPECT_EQ(CsvRecords(c.text, blockBytes, pieceSize), c.records)
          << c.what << ", blocks of " << blockBytes;
    }
  }
}

TEST(CsvRecordsTest, JsonLinesEndAtEveryLineEnd) {
  TextSource source("{\"a\":\"x\\\"\"}\r\n\n{\"b\":1}");
  RecordBlockReader reader(source, RecordStyle::kLines);
  RecordBlock block;
  ASSERT_TRUE(reader.Next(block));
  ASSERT_EQ(block.records.size(), 2u);
  EXPECT_EQ(block.Text(block.records[0]), "{\"a\":\"x\\\"\"}");
  EXPECT_EQ(block.records[1].line, 3);
  EXPECT_EQ(block.Text(block.records[1]), "{\"b\":1}");
  EXPECT_FALSE(reader.Next(block));
}

TEST(CsvRecordsTest, RecordLongerThanAnyIsRefused) {
  const std::string text = "a\n\"" + std::string(RecordBlockReader::kLongestRecord + 10, 'x');
  TextSource source(text);
  RecordBlockReader reader(source, RecordStyle::kCsv);
  RecordBlock block;
  try {
    // The body is empty because the error is expected from Next itself.
    while (reader.Next(block)) {
    }
    FAIL() << "no error";
  } catch (const InputError& error) {
    EXPECT_STREQ(error.what(), "line 2: a record runs over 1 MiB; is a quoted field left open?");
  }
}

}  // namespace
}  // namespace torve
