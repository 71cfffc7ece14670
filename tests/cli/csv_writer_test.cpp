#include "cli/csv_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace torve::cli {
namespace {

TEST(CsvWriter, QuotesTextThatNeedsItAndDefusesFormulas) {
  struct Case {
    std::string_view text;
    const char* field;
  };
  const Case cases[] = {
      {"Sample Customer", "Sample Customer"},
      {"Smith, Jones", "\"Smith, Jones\""},
      {"The \"Best\" Shop", "\"The \"\"Best\"\" Shop\""},
      {"two\nlines", "two\\nlines"},
      {"cr\r", "cr\\r"},
      {"=SUM(A1:A9)", "\"'=SUM(A1:A9)\""},
      {"+1", "\"'+1\""},
      {"-1", "\"'-1\""},
      {"@cmd", "\"'@cmd\""},
      {"\tx", "\\tx"},
      {"", ""},
      {std::string_view(), ""},  // no bytes at all
      {"a=b", "a=b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CsvTextField(c.text), c.field) << c.text;
  }
}

TEST(CsvWriter, JoinsFieldsAndEndsWithLf) {
  EXPECT_EQ(CsvLine().Text("a,b").Number("-12.50").Flag(true).Empty().Flag(false).str(),
            "\"a,b\",-12.50,1,,0\n");
  std::string out = "x\n";
  CsvLine(out).Integer(-42).Shown(1289.017, 2).Shown(-0.004, 2).Text("=1").End();
  CsvLine(out).Empty().Empty().End();
  EXPECT_EQ(out, "x\n-42,1289.02,0.00,\"'=1\"\n,\n");
}

// A line gathers its fields before they reach the output: one far longer than
// that buffer, with long and quoted texts and numbers written every way,
// comes out whole and in order, after what the output held.
TEST(CsvWriter, ALongLineComesOutWholeAndInOrder) {
  const std::string longText(300, 'x');
  const std::string mediumText(120, 'y');
  std::string expected = "head\n";
  std::string out = expected;
  CsvLine line(out);
  for (int i = 0; i < 40; ++i) {
    line.Integer(1000000 + i).Text(mediumText).Shown(i + 0.125, 2).Plain(6.25);
    expected +=
        std::to_string(1000000 + i) + "," + mediumText + "," + std::to_string(i) + ".13,6.25,";
  }
  line.Text(longText).Text("Smith, J").Shown(1e300, 2).Number("7").Text("");
  line.End();
  expected += longText + ",\"Smith, J\"," + "1" + std::string(300, '0') + ".00,7,\n";
  EXPECT_EQ(out, expected);

  CsvLine own;
  own.Text(longText).Integer(1).Text(mediumText).Integer(2);
  EXPECT_EQ(own.str(), longText + ",1," + mediumText + ",2\n");
}

}  // namespace
}  // namespace torve::cli
