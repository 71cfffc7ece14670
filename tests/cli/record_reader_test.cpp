/*
 * Checks how a text is cut into records and, for CSV, how each record is cut into fields. A text
 * source hands out pieces of a chosen size, the block reader gathers them into blocks of records
 * that keep their line numbers, and the CSV splitter turns a record into fields or a problem. The
 * quoting cases run through one helper at several block and piece sizes, so that a result
 * depending on where a read stops shows up as a mismatch. The limit tests drive the block reader
 * alone, because the refusal of an overlong record comes from there as an exception.
 */
#include "cli/record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/csv_reader.h"

namespace torve {
namespace {

struct ReadRecord {
  std::int64_t line;
  std::vector<std::string> fields;
  // Empty when the record was split without fault; otherwise fields is empty.
  std::string problem;
  bool operator==(const ReadRecord&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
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
  // The same block is filled again on each turn, so nothing kept in records may point into it.
  while (reader.Next(block)) {
    for (const RecordBlock::Record& record : block.records) {
      const std::string_view problem = SplitCsvFields(
          block.Data(record), block.Data(record) + (record.end - record.begin), fields);
      // A refused record keeps whatever fields it had before the fault; only the fault counts.
      if (!problem.empty()) fields.clear();
      // The fields are views, so they are copied into strings of their own before the next turn.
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
      {"whitespace-only lines are no records",
       "a\n \t \n\t\n b\n",
       {{1, {"a"}, ""}, {4, {" b"}, ""}}},
      {"a CR alone ends a line",
       "a,b\rc,d\r\re\r\nf\r",
       {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}, {4, {"e"}, ""}, {5, {"f"}, ""}}},
      {"a CR alone in a quoted field", "\"x\ry\"\rz", {{1, {"x\ny"}, ""}, {3, {"z"}, ""}}},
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
    // The pairs are block bytes and piece bytes. With blocks of 3 or 1 bytes nearly every record
    // is longer than its block and must still come out in one piece.
    for (const auto& [blockBytes, pieceSize] :
         std::vector<std::pair<std::size_t, std::size_t>>{{65536, SIZE_MAX}, {3, 5}, {1, 1}}) {
      EXPECT_EQ(CsvRecords(c.text, blockBytes, pieceSize), c.records)
          << c.what << ", blocks of " << blockBytes;
    }
  }
}

// The first line holds five quotes, one of them escaped. An odd count must not carry the record
// past its line end, as an open CSV quote would.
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
    while (reader.Next(block)) {
    }
    FAIL() << "no error";
  } catch (const InputError& error) {
    EXPECT_STREQ(error.what(), "line 2: a record runs over 1 MiB; is a quoted field left open?");
  }
}

// The longest record is exactly kLongestRecord bytes, its line end left out;
// only a record whose quote is still open is told about quotes.
TEST(CsvRecordsTest, TheRecordLimitIsExact) {
  // Taken from the reader, so the cases follow the limit if it moves; the "1 MiB" in the messages
  // is fixed text and would need changing by hand.
  const std::size_t longest = RecordBlockReader::kLongestRecord;
  struct Case {
    const char* what;
    std::string text;
    const char* problem;  // nothing: read whole
  };
  const std::vector<Case> cases = {
      {"the longest, LF", "a\n" + std::string(longest, 'x') + "\nb\n", nullptr},
      {"the longest, CR LF, at the end", "a\n" + std::string(longest, 'x') + "\r\n", nullptr},
      {"the longest, no line end", "a\n" + std::string(longest, 'x'), nullptr},
      {"a byte more", "a\n" + std::string(longest + 1, 'x') + "\nb\n",
       "line 2: a record runs over 1 MiB"},
      {"a byte more, no line end", "a\n" + std::string(longest + 1, 'x'),
       "line 2: a record runs over 1 MiB"},
      {"far more, unquoted", "a\n" + std::string(3 * longest, 'x'),
       "line 2: a record runs over 1 MiB"},
      {"a quote left open", "a\n\"" + std::string(longest + 1, 'x'),
       "line 2: a record runs over 1 MiB; is a quoted field left open?"},
  };
  for (const Case& c : cases) {
    // Small pieces make the reader find the limit while a record is still growing; SIZE_MAX gives
    // it the whole text at once.
    for (const std::size_t pieceSize : {std::size_t{4096}, SIZE_MAX}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(pieceSize));
      TextSource source(c.text, pieceSize);
      RecordBlockReader reader(source, RecordStyle::kCsv);
      RecordBlock block;
      std::size_t longestRead = 0;
      try {
        while (reader.Next(block)) {
          for (const RecordBlock::Record& record : block.records) {
            // Measures the record as the block holds it, so a line end counted by mistake would
            // make it one or two bytes too long.
            longestRead = std::max(longestRead, record.end - record.begin);
          }
        }
        // Reached only when nothing was thrown, so a case that expects a problem fails here.
        EXPECT_EQ(c.problem, nullptr);
        EXPECT_EQ(longestRead, longest);
      } catch (const InputError& error) {
        // Leaves the whole test, not just this case, and prints the error that was not expected.
        ASSERT_NE(c.problem, nullptr) << error.what();
        EXPECT_STREQ(error.what(), c.problem);
      }
    }
  }
}

}  // namespace
}  // namespace torve
