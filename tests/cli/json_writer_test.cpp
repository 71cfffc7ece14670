/*
 * Holds JsonWriter to the exact bytes of nlohmann's own serializer. The tests of the class write
 * values into a string and compare it with the dump of a document built from the same values. The
 * last test goes through the command line instead: it runs batch and quote with RunTorve, parses
 * what they print and dumps it again, so output passes only if a second serialization changes
 * nothing. That makes member order, spacing, escapes and number forms all part of what is checked.
 */
#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "screen/shown_number.h"
#include "tests/cli/cli_runner.h"

namespace torve {
namespace {

using cli::JsonWriter;
using cli_testing::RunTorve;
using Ordered = nlohmann::ordered_json;

std::string Dumped(const Ordered& value, int indent) {
  return value.dump(indent, ' ', false, Ordered::error_handler_t::replace);
}

// Texts and numbers as nlohmann writes them: escapes, control characters,
// bytes that are not UTF-8, and doubles of every form its shortest writer has.
TEST(JsonWriter, WritesTheBytesOfNlohmannsDump) {
  // The explicit length 5 keeps the zero byte and the x after it; built from the literal alone,
  // the string would stop at "nul".
  const std::vector<std::string> texts = {"",
                                          "plain",
                                          "quote \" and \\ back",
                                          "tab\tline\nfeed\rback\bform\f",
                                          std::string("nul\0x", 5),
                                          "\x01\x1f\x7f",
                                          "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80",
                                          "bad \xFF\xFE end",
                                          "cut \xE6\x97",
                                          "overlong \xC0\xAF",
                                          "surrogate \xED\xA0\x80",
                                          "\xE6\x97x\xC3"};
  // NaN and infinity have no JSON form, and dump writes null for them, so the writer must do the
  // same.
  const std::vector<double> numbers = {0.0,
                                       -0.0,
                                       15.0,
                                       3.38,
                                       0.1,
                                       1e-7,
                                       123456789012345.0,
                                       1e15,
                                       1e16,
                                       1e300,
                                       -2.5e-300,
                                       0.0185,
                                       6.25,
                                       5e-324,
                                       std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity()};
  for (const int indent : {-1, 2}) {
    SCOPED_TRACE("indent " + std::to_string(indent));
    // Ordered keeps members in the order they are added. The assignments below must therefore
    // follow the order of the Key calls, or the two texts differ though they hold the same data.
    Ordered expected;
    std::string written;
    // The writer puts its text in written, which is compared below while json still exists: the
    // text has to be complete once the outermost object is closed.
    JsonWriter json(written, indent);
    json.BeginObject();
    Ordered textList = Ordered::array();
    json.Key("texts").BeginArray();
    for (const std::string& text : texts) {
      textList.push_back(text);
      json.String(text);
    }
    json.EndArray();
    expected["texts"] = textList;
    Ordered numberList = Ordered::array();
    json.Key("numbers").BeginArray();
    for (const double number : numbers) {
      numberList.push_back(number);
      json.Number(number);
    }
    json.EndArray();
    expected["numbers"] = numberList;
    // The EndObject here closes only "empty"; "nested" stays open for the next two lines and is
    // closed after "whole".
    json.Key("nested").BeginObject().Key("empty").BeginObject().EndObject();
    json.Key("none").BeginArray().EndArray().Key("flag").Bool(true).Key("off").Bool(false);
    // This is -(2^53 + 1), which a double cannot hold: a writer that passed integers through
    // double would print -9007199254740992.
    json.Key("null").Null().Key("whole").Integer(-9007199254740993).EndObject();
    expected["nested"]["empty"] = Ordered::object();
    expected["nested"]["none"] = Ordered::array();
    expected["nested"]["flag"] = true;
    expected["nested"]["off"] = false;
    expected["nested"]["null"] = nullptr;
    expected["nested"]["whole"] = -9007199254740993;
    // A member named with bytes that are not UTF-8.
    json.Key("k\xFF").String("v");
    expected["k\xFF"] = "v";
    json.EndObject();
    EXPECT_EQ(written, Dumped(expected, indent));
  }
}

// A shown number is the number of the picture's text: whole for no decimals.
TEST(JsonWriter, ShownNumbersAreThoseOfTheirText) {
  const struct {
    double value;
    int decimals;
  } cases[] = {{3.375, 2},  {15, 2},   {-0.004, 2}, {0.1, 1},   {12.5, 0},         {-0.4, 0},
               {2975.4, 0}, {1e17, 2}, {0.0185, 4}, {96.75, 1}, {123456789.125, 2}};
  for (const auto& shown : cases) {
    SCOPED_TRACE(std::to_string(shown.value) + " with " + std::to_string(shown.decimals));
    const std::string text = ShownNumberText(shown.value, shown.decimals);
    // With no decimals the text is read as an integer, so "2975" stays 2975 where a double would
    // dump as 2975.0. With decimals it is read as a double, so "15.00" becomes 15.0.
    const Ordered expected =
        shown.decimals == 0 ? Ordered(std::stoll(text)) : Ordered(std::stod(text));
    std::string written;
    // No indent is passed, so this also checks that the default layout is the compact one. A
    // number may stand alone, outside an object or array.
    JsonWriter(written).Shown(shown.value, shown.decimals);
    EXPECT_EQ(written, Dumped(expected, -1));
  }
}

// Batch's JSON Lines rows are what a JSON library writes of them: members by
// name (the cells passed through among ours, one of our names or a repeated
// one left out), numbers in their shortest form, texts escaped, with or
// without --compare, billed and refused alike; the quote document keeps its
// members' listed order.
TEST(JsonWriter, BatchRowsAndTheQuoteAreCanonicalJson) {
  cli_testing::SampleDirectory data;
  // The header repeats zeta and borrows total and line, which the output uses itself. The third
  // row's energy is "lots", which is no number, and the first row's mid holds a byte that is not
  // UTF-8.
  const std::string input =
      "zeta,customer,period,demand_kw,energy_kwh,rkva,tax_percent,total,Alpha,line,mid,zeta\n"
      "z1,\"Smith, \"\"J\"\"\",2026-01,31,3000,12.5,6.25,t,A,l,m\xFF,z2\n"
      "z1,Caf\xC3\xA9\t\x01,2026-02,600,300000,0,6,t,A,l,m,z2\n"
      "z1,Quarry,2026-03,20,lots,0,6,t,A,l,m,z2\n"
      "z1,Big,2026-04,12000,9000000,3.333,0.5,t,,l,,z2\n";
  for (const std::vector<std::string>& mode :
       std::vector<std::vector<std::string>>{{}, {"--compare"}}) {
    std::vector<std::string> arguments = {"batch", "--dir", data.path(), "--format", "jsonl"};
    arguments.insert(arguments.end(), mode.begin(), mode.end());
    arguments.push_back("-");
    const cli_testing::CliRun run = RunTorve(arguments, input);
    EXPECT_EQ(run.status, 3) << run.err;
    std::size_t rows = 0;
    // Only rows ended by a newline are counted; text after the last one would be passed over.
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
         start = end + 1, ++rows) {
      const std::string line = run.out.substr(start, end - start);
      SCOPED_TRACE(line);
      // Unlike Ordered, nlohmann::json sorts its members by name and keeps one of each. The dump
      // equals the line only if the row was written sorted and without repeats.
      const nlohmann::json parsed = nlohmann::json::parse(line);
      EXPECT_EQ(line, parsed.dump());
      // Of the two zeta cells the first is kept, not "z2".
      EXPECT_EQ(parsed["zeta"], "z1");
      EXPECT_EQ(parsed["total"].is_string(), parsed["status"] == "refused");
      // The input's line cell is "l", so a number here shows that the program's own member took
      // the name.
      EXPECT_EQ(parsed["line"].is_number(), true);
    }
    EXPECT_GE(rows, 4u);
  }
  const cli_testing::CliRun quote = RunTorve(
      {"quote", "--dir", data.path(), "--demand", "12000", "--energy", "9000000", "--rkva", "3.5",
       "--tax", "6.25", "--rate", "hlf", "--customer", "Caf\xC3\xA9 \"x\"", "--format", "json"});
  ASSERT_EQ(quote.status, 0) << quote.err;
  // Parsing into Ordered keeps the members as printed, so their order cannot fail here; the
  // layout, escapes and number forms can.
  EXPECT_EQ(quote.out, Dumped(Ordered::parse(quote.out), 2) + "\n");
}

}  // namespace
}  // namespace torve
