/*
 * Sends control characters into the commands through customer names, option values, a path and CSV
 * cells, and checks that text, CSV and error output show them as visible escapes. Each test looks
 * for the exact escaped text first, then passes the whole output to ControlCharacterIn, which
 * would find a raw control anywhere else in it. JSON output is checked for its own kind of escapes
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"

namespace torve {
namespace {

using namespace std::string_literals;
using cli_testing::CliRun;
using cli_testing::RunTorve;
using cli_testing::SampleDirectory;

// The first control character of an output other than its line ends, if any.
std::string ControlCharacterIn(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast a byte such as 0xc3 would be negative where char is signed, and would pass
    // for a control below 0x20.
    const auto c = static_cast<unsigned char>(text[i]);
    // In UTF-8 the controls U+0080 to U+009F are 0xc2 followed by 0x80 to 0x9f, so both bytes are
    // needed to tell. The é of "Café" is c3 a9 and passes. The length test keeps a final 0xc2 from
    // reading past the end.
    const bool c1 = c == 0xc2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    // Tab and carriage return count as controls here; newline alone is let through. An escape at
    // the start is reported as "byte 27 at 0", and an empty result means none was found.
    if ((c < 0x20 && c != '\n') || c == 0x7f || c1) {
      return "byte " + std::to_string(c) + " at " + std::to_string(i);
    }
  }
  return {};
}

struct HostileName {
  const char* what;
  std::string name;
  std::string shown;
};
// Each name is paired with the form it must be shown in. The U+009B literal is split in two
// because a \x escape takes in every hex digit after it, so the 2 would otherwise become part of
// the byte.
const HostileName kHostileNames[] = {
    {"clear screen", "\x1b[2J", "\\e[2J"},
    {"carriage return over the line", "Alpha\rBeta", "Alpha\\rBeta"},
    {"backspaces", "Alpha\b\bBeta", "Alpha\\x08\\x08Beta"},
    {"bell", "Ring\x07", "Ring\\x07"},
    {"delete", "Del\x7f", "Del\\x7f"},
    {"C1 CSI (U+009B)",
     "\xc2\x9b"
     "2J",
     "\\u009b2J"},
    {"title set", "\x1b]0;owned\x07", "\\e]0;owned\\x07"},
};

// A customer name from the command line, in the text and CSV of quote.
TEST(HostileText, QuoteShowsTheCustomerEscaped) {
  SampleDirectory data;
  for (const HostileName& c : kHostileNames) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> bill = {"quote",    "--dir", data.path(),  "--demand", "100",
                                           "--energy", "5000",  "--customer", c.name};
    CliRun text = RunTorve(bill);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Customer:          " + c.shown + "\n"), std::string::npos) << text.out;
    EXPECT_EQ(ControlCharacterIn(text.out), "");
    std::vector<std::string> csvBill = bill;
    csvBill.insert(csvBill.end(), {"--format", "csv"});
    const CliRun csv = RunTorve(csvBill);
    EXPECT_EQ(csv.status, 0) << csv.err;
    // The newline in front ties the name to the first column of a row, and the fields after it
    // show that the escapes did not shift the columns.
    EXPECT_NE(csv.out.find("\n" + c.shown + ",ZR,2,"), std::string::npos) << csv.out;
    EXPECT_EQ(ControlCharacterIn(csv.out), "");
  }
}

// Outside text in stderr messages: option values, a directory, a family, a
// subcommand's name.
TEST(HostileText, MessagesShowOutsideTextEscaped) {
  SampleDirectory data;
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // The messages are looked for as parts of stderr. That lets the directory case leave out the
  // path in front, which belongs to the temporary directory.
  const Case cases[] = {
      {"a number",
       {"quote", "--dir", data.path(), "--demand", "1\x1b[2J", "--energy", "5000"},
       2,
       "torve quote: --demand '1\\e[2J': a number was expected\n"},
      {"a rate",
       {"quote", "--dir", data.path(), "--demand", "100", "--energy", "5000", "--rate",
        "x\b\xc2\x9b"},
       2,
       "torve quote: --rate 'x\\x08\\u009b': small, medium, large or hlf was expected\n"},
      {"a directory",
       {"quote", "--dir", data.path() + "/no\x1b[2J", "--demand", "100", "--energy", "5000"},
       1,
       "\\e[2J does not exist\n"},
      {"a family",
       {"quote", "--dir", data.path(), "--family", "Z\x1b[2J", "--demand", "100", "--energy",
        "5000"},
       2,
       "Z\\e[2J"},
      {"a subcommand", {"qu\x1b[2J\x7f"}, 2, "torve: unknown subcommand qu\\e[2J\\x7f"},
      {"an option's value CLI11 checks",
       {"batch", "--dir", data.path(), "-j", "\x1b[2J", "-"},
       2,
       "found '\\e[2J'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = RunTorve(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ControlCharacterIn(run.err), "") << run.err;
  }
}

// Cells with control characters and a NUL: the CSV rows keep every other
// byte and show the controls escaped, the messages quote the whole cell.
TEST(HostileText, BatchCellsReachCsvAndMessagesEscapedAndWhole) {
  SampleDirectory data;
  const std::string input =
      "customer,period,demand_kw,energy_kwh,rkva\n"
      "\"\x1b[2J\",2026\x07,100,\"50\0x\",0\n"s +  // line 2: refused, NUL in the cell
      "\"Tab\tand\r\nbreak\",\xc2\x9b"
      "1,100,5000,0\n" +                             // 3-4: billed
      "Caf\xc3\xa9 \x7f,2026,abc\x1b[31m,5000,0\n";  // 5: refused
  const CliRun run = RunTorve({"batch", "--dir", data.path(), "-"}, input);
  // Status 3 goes with a run that refused some rows and still billed the others.
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(run.err,
            "torve batch: line 2: energy_kwh '50\\x00x': a number was expected\n"
            "torve batch: line 5: demand_kw 'abc\\e[31m': the field takes at most 6 characters\n");
  // A refused row keeps its line number, customer and period, leaves the figures empty and ends
  // with the same message as stderr.
  EXPECT_NE(run.out.find("\n2,\\e[2J,2026\\x07,,,,,,,,,,,,,,,,refused,energy_kwh '50\\x00x': a "
                         "number was expected\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n3,Tab\\tand\\r\\nbreak,\\u009b1,ZR,2,Medium,standard,100,5000,"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n5,Caf\xc3\xa9 \\x7f,2026,"), std::string::npos) << run.out;
  EXPECT_EQ(ControlCharacterIn(run.out), "");

  // JSON escapes the controls itself; its message is whole too.
  const CliRun json = RunTorve({"batch", "--dir", data.path(), "--format", "jsonl", "-"}, input);
  EXPECT_NE(json.out.find(R"("message":"energy_kwh '50\u0000x': a number was expected")"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find(R"("customer":"\u001b[2J")"), std::string::npos) << json.out;
  // The output format must not touch the messages: stderr is the same for CSV and JSON lines.
  EXPECT_EQ(json.err, run.err);
}

}  // namespace
}  // namespace torve
