/*
 * Feeds short in-memory file texts to DataFileReader and checks the fields that come back. Reads
 * are sequential: ReadText, ReadNumber and SkipText each use up one field, so the calls of a test
 * must follow the order of the fields in its literal. A strict reader raises kErrorInputPastEnd at
 * a field it cannot deliver, which ErrorNumberOf turns into a comparable number. A reader given a
 * DataFileDiagnosis notes the problem there instead and hands back zero or an empty text, so
 * reading can continue.
 */
#include "rates/data_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "tests/rates/rate_family_files.h"

namespace torve {
namespace {

using testing::ErrorNumberOf;

// The caller supplies the count because one read too many would raise; fields left over after it
// go unnoticed.
std::vector<std::string> ReadTexts(const std::string& contents, int count) {
  DataFileReader reader(contents);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(reader.ReadText());
  return texts;
}

struct TextCase {
  const char* contents;
  std::vector<std::string> fields;
};

TEST(DataFileReaderTest, TextFields) {
  // Blanks around a bare text are dropped but kept inside quotes, as the two RA-0.DAT fields show.
  // A line end parts fields like a comma, a blank line gives no field, and two commas in a row
  // enclose an empty one. Whatever stands between a closing quote and the next comma is discarded.
  const TextCase cases[] = {
      {"\"a, b\",c\r\n", {"a, b", "c"}},
      {"  x  ,  y  \r\n\r\n   z", {"x", "y", "z"}},
      {"a,,b", {"a", "", "b"}},
      {"\"\",next", {"", "next"}},
      {"\"q\" dropped,next\r\nlast", {"q", "next", "last"}},
      {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "d"}},
      {"one,\r\n  two", {"one", "two"}},
      {"\"unclosed, to the end", {"unclosed, to the end"}},
      {"\t tabbed \t,x", {"tabbed", "x"}},
      {"RA-0.DAT   \r\n\" RA-0.DAT \"", {"RA-0.DAT", " RA-0.DAT "}},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(ReadTexts(c.contents, static_cast<int>(c.fields.size())), c.fields) << c.contents;
  }
}

// Data files end a quoted text at its first quote; DEFAULT.DAT doubles a quote
// that belongs to the text.
TEST(DataFileReaderTest, DoubledQuotesOnlyWhereAsked) {
  struct Case {
    const char* contents;
    std::vector<std::string> firstCloses;
    std::vector<std::string> doubledStandsForOne;
  };
  // In the first case the default reader closes the text at the quote after "Joe " and drops the
  // rest up to the comma, so the second field is "next" in either mode.
  const Case cases[] = {
      {"\"Joe \"\"Big\"\" Ltd\",next", {"Joe ", "next"}, {"Joe \"Big\" Ltd", "next"}},
      {"\"\"\"\",next", {"", "next"}, {"\"", "next"}},
      {"\"a\r\nb\"\"\",x", {"a\r\nb", "x"}, {"a\r\nb\"", "x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadTexts(c.contents, 2), c.firstCloses) << c.contents;
    DataFileReader doubled(c.contents, DataFileReader::Quotes::kDoubledStandsForOne);
    const std::string first = doubled.ReadText();
    EXPECT_EQ((std::vector<std::string>{first, doubled.ReadText()}), c.doubledStandsForOne)
        << c.contents;
  }
}

TEST(DataFileReaderTest, NumberFields) {
  // A comma, a run of blanks or a line end each part two numbers, so the second line holds three.
  // A number may begin or end with its decimal point, as .25 and 7. do.
  DataFileReader reader("1.5,-2,+3\r\n.25 4e2  -1.5E-1\r\n\r\n  7.,0\r\n");
  for (const double expected : {1.5, -2.0, 3.0, 0.25, 400.0, -0.15, 7.0, 0.0}) {
    EXPECT_DOUBLE_EQ(reader.ReadNumber(), expected);
  }
}

TEST(DataFileReaderTest, TextsAndNumbersInOneRecord) {
  DataFileReader reader("\"Label, with comma\",Small rate  ,\"x\"\r\n0.5,12,  -3.25\r\n");
  EXPECT_EQ(reader.ReadText(), "Label, with comma");
  EXPECT_EQ(reader.ReadText(), "Small rate");
  // Passes over "x", so the next read starts at 0.5 on the second line.
  reader.SkipText();
  EXPECT_DOUBLE_EQ(reader.ReadNumber(), 0.5);
  EXPECT_DOUBLE_EQ(reader.ReadNumber(), 12);
  EXPECT_DOUBLE_EQ(reader.ReadNumber(), -3.25);
}

TEST(DataFileReaderTest, FieldThatCannotBeginRaises62) {
  EXPECT_EQ(ErrorNumberOf([] { DataFileReader("").ReadText(); }), kErrorInputPastEnd);
  EXPECT_EQ(ErrorNumberOf([] { DataFileReader(" \r\n  \r\n").ReadText(); }), kErrorInputPastEnd);
  EXPECT_EQ(ErrorNumberOf([] { DataFileReader("\r\n").ReadNumber(); }), kErrorInputPastEnd);
  // The line end after b does not open an empty third field, so the third read has nothing to
  // begin with.
  EXPECT_EQ(ErrorNumberOf([] {
              DataFileReader reader("a,b\r\n");
              reader.ReadText();
              reader.ReadText();
              reader.ReadText();
            }),
            kErrorInputPastEnd);
  EXPECT_EQ(ErrorNumberOf([] {
              DataFileReader reader("1,2");
              reader.ReadNumber();
              reader.ReadNumber();
              reader.ReadNumber();
            }),
            kErrorInputPastEnd);
}

// A typing slip in a price is a damaged file, never a price of 0.
TEST(DataFileReaderTest, NumberFieldWithoutANumberRaises62) {
  for (const char* contents :
       {"abc", "12abc", "1.2.3", "1,5x",  "--1", "+-1", "-+1",   "++1",  "1e+-5", "+",
        ".",   "1e",    "1e+",   "\"5\"", "$5",  ",7",  "1e999", "0x10", "inf",   "nan"}) {
    DataFileReader reader(contents);
    // The first field of this text is a sound 1; it must be read first so that the refused field
    // is 5x. The other texts fail at their first field.
    if (std::string(contents) == "1,5x") reader.ReadNumber();
    EXPECT_EQ(ErrorNumberOf([&] { reader.ReadNumber(); }), kErrorInputPastEnd) << contents;
  }
}

TEST(DataFileReaderTest, NumberEndsAtABlankAndTheNextFieldFollows) {
  // The blank completes the number, so x is a field of its own, whereas 12abc without a blank is
  // refused.
  DataFileReader reader("12 x,3");
  EXPECT_DOUBLE_EQ(reader.ReadNumber(), 12);
  EXPECT_EQ(reader.ReadText(), "x");
  EXPECT_DOUBLE_EQ(reader.ReadNumber(), 3);
}

// Each field's line and place on it, through every kind of line end, blank
// lines, numbers parted by blanks and a quoted text over two lines.
TEST(DataFileReaderTest, PositionOfEachField) {
  DataFileReader reader("a,b\r\n\r\n  c\nd,\"e\r\nf\",g\rh\r\n1 2  3,4\n");
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {3, 1}, {4, 1},
                                                     {4, 2}, {5, 2}, {6, 1}};
  for (const auto& [line, field] : expected) {
    reader.ReadText();
    EXPECT_EQ(reader.position().line, line) << line << "," << field;
    EXPECT_EQ(reader.position().field, field) << line << "," << field;
  }
  for (int field = 1; field <= 4; ++field) {
    reader.ReadNumber();
    EXPECT_EQ(reader.position().line, 7);
    EXPECT_EQ(reader.position().field, field);
  }
}

// A diagnosing reader refuses what the strict one refuses, and goes on.
TEST(DataFileReaderTest, DiagnosingReaderNotesEveryRefusedField) {
  DataFileDiagnosis diagnosis;
  DataFileReader reader("1,x,\"5\"\r\n2e999,3\r\n", diagnosis);
  // The zeros stand for x, the quoted 5, the overflowing 2e999 and two reads past the end; 1 and 3
  // come through unchanged.
  for (const double expected : {1.0, 0.0, 0.0, 0.0, 3.0, 0.0, 0.0}) {
    EXPECT_EQ(reader.ReadNumber(), expected);
  }
  EXPECT_EQ(reader.ReadText(), "");
  // Three refused fields and one entry for the end of the file: the two numbers and the text asked
  // for past the end share that entry and are counted in missingFields.
  ASSERT_EQ(diagnosis.problems.size(), 4u);
  const DataFileProblem& badText = diagnosis.problems[0];
  EXPECT_EQ(badText.position.line, 1);
  EXPECT_EQ(badText.position.field, 2);
  EXPECT_EQ(badText.expected, "a number");
  EXPECT_EQ(badText.found, "x");
  EXPECT_EQ(diagnosis.problems[1].found, "\"5\"");
  EXPECT_EQ(diagnosis.problems[2].expected, "a finite number");
  const DataFileProblem& end = diagnosis.problems[3];
  EXPECT_TRUE(end.fileEnded);
  EXPECT_EQ(end.position.line, 3);
  EXPECT_EQ(end.position.field, 1);
  EXPECT_EQ(end.missingFields, 3);
  // Only accepted numbers are recorded, each with its position, so the zeros handed out for
  // refused fields do not appear here.
  ASSERT_EQ(diagnosis.numbers.size(), 2u);
  EXPECT_EQ(diagnosis.numbers[1].first.line, 2);
  EXPECT_EQ(diagnosis.numbers[1].second, 3.0);
}

}  // namespace
}  // namespace torve
