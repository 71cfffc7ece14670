#include "cli/csv_writer.h"

#include <gtest/gtest.h>

namespace torve::cli {
namespace {

TEST(CsvWriter, QuotesTextThatNeedsItAndDefusesFormulas) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"Sample Customer", "Sample Customer"},
      {"Smith, Jones", "\"Smith, Jones\""},
      {"The \"Best\" Shop", "\"The \"\"Best\"\" Shop\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {"=SUM(A1:A9)", "\"'=SUM(A1:A9)\""},
      {"+1", "\"'+1\""},
      {"-1", "\"'-1\""},
      {"@cmd", "\"'@cmd\""},
      {"\tx", "\"'\tx\""},
      {"", ""},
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

}  // namespace
}  // namespace torve::cli
