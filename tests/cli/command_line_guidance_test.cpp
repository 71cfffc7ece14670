// What the command line tells a user: help that fits a terminal, names it
// suggests for a typing slip, messages that say which subcommand and what to
// do, and the inputs it billed other than typed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using cli_testing::SampleDirectory;
using testing::TempDirectory;

// Splits at each '\n' and drops it. A newline at the very end adds no empty last line, which the
// count of example lines relies on, while blank lines inside the text are kept, which
// ListedSubcommands needs to see where its list ends. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The subcommands that torve --help lists, so that a new one is held to the
// same rules without being named here.
std::vector<std::string> ListedSubcommands() {
  std::vector<std::string> names;
  bool listing = false;
  for (const std::string& line : Lines(RunTorve({"--help"}).out)) {
    if (line == "Subcommands:") {
      listing = true;
    } else if (listing && line.empty()) {
      // The first blank line after the heading closes the list, so indented text further down the
      // help is not taken for a subcommand.
      break;
    } else if (listing && line.size() > 2 && line[2] != ' ') {
      // A name starts at column 2 and runs to the next space: in "  quote  ..." the space is found
      // at 7, and 7 - 2 takes the five letters. Lines indented deeper have a space at column 2 and
      // are skipped as continuations. When no space follows the name, find gives npos and substr
      // stops at the end of the line.
      names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  return names;
}

// The size is counted in bytes, which equals columns only for plain ASCII text. A line of exactly
// 80 still fits.
void ExpectEveryLineFits(const std::string& text) {
  for (const std::string& line : Lines(text)) {
    EXPECT_LE(line.size(), 80u) << line;
  }
}

TEST(CommandLineHelp, EveryHelpFitsEightyColumnsAndEndsWithExamples) {
  const std::vector<std::string> subcommands = ListedSubcommands();
  // Without a lower bound, a change in the layout of torve --help could leave the list empty, and
  // the loop below would pass without checking anything.
  ASSERT_GE(subcommands.size(), 7u);
  ExpectEveryLineFits(RunTorve({"--help"}).out);
  for (const std::string& name : subcommands) {
    SCOPED_TRACE(name);
    const CliRun run = RunTorve({name, "--help"});
    EXPECT_EQ(run.status, 0);
    ExpectEveryLineFits(run.out);
    const std::vector<std::string> lines = Lines(run.out);
    const auto examples = std::find(lines.begin(), lines.end(), "Examples:");
    ASSERT_NE(examples, lines.end()) << run.out;
    // Counts what follows the "Examples:" heading up to the end of the help. As every one of those
    // lines must be a call of this subcommand, the examples have to come last, one line each, with
    // not even a blank line after them.
    const std::ptrdiff_t count = lines.end() - examples - 1;
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 2);
    for (auto line = examples + 1; line != lines.end(); ++line) {
      EXPECT_EQ(line->rfind("  torve " + name, 0), 0u) << *line;
    }
  }
}

TEST(CommandLineHelp, HelpSubcommandGivesTheSameTexts) {
  EXPECT_EQ(RunTorve({"help"}).out, RunTorve({"--help"}).out);
  const CliRun quote = RunTorve({"help", "quote"});
  EXPECT_EQ(quote.status, 0);
  EXPECT_EQ(quote.out, RunTorve({"quote", "--help"}).out);
  EXPECT_NE(quote.out.find("Usage: torve quote"), std::string::npos) << quote.out;
}

TEST(CommandLineText, QuoteAndCompareFitEightyColumns) {
  SampleDirectory data;
  const std::vector<std::vector<std::string>> cases = {
      {"quote", "--demand", "100", "--energy", "50000"},
      {"quote", "--demand", "100", "--energy", "50000", "--method", "shortcut"},
      {"quote", "--demand", "40000", "--energy", "25000000", "--rkva", "99999", "--tax", "99.9"},
      {"quote", "--demand", "12000", "--energy", "9000000", "--rate", "hlf", "--tax", "7"},
      {"quote", "--demand", "600", "--energy", "100", "--rate", "large"},
      {"compare", "--demand", "40000", "--energy", "25000000", "--rkva", "99999"},
      {"compare", "--demand", "20", "--energy", "5000"},
  };
  // Taken by value because --dir and its path are inserted behind the subcommand. After that the
  // demand stands at index 4 and the energy at index 6, which the trace below reads, so each case
  // must begin with --demand and --energy in that order.
  for (std::vector<std::string> arguments : cases) {
    arguments.insert(arguments.begin() + 1, {"--dir", data.path()});
    SCOPED_TRACE(arguments[4] + " kW " + arguments[6] + " kWh");
    const CliRun run = RunTorve(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectEveryLineFits(run.out);
  }
}

TEST(CommandLineText, QuoteAmountsEndInOneColumn) {
  SampleDirectory data;
  const CliRun run = RunTorve(
      {"quote", "--dir", data.path(), "--demand", "100", "--energy", "50000", "--tax", "6"});
  ASSERT_EQ(run.status, 0) << run.err;
  // 3,000 kWh at 0.098 $/kWh is 294.00. The line is 79 characters long, its last digit in column
  // 79.
  EXPECT_NE(run.out.find("Energy Charge, block 1 step 1      3,000 kWh  x  0.098000 $/kWh  =  "
                         "     294.00\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Rate Adjustment (Efficiency credit)                              (  "
                         "      71.65)\n"),
            std::string::npos)
      << run.out;
  // Picks the lines that surely end in an amount: those with ".00" somewhere and the totals. The
  // average is left out, since it is not an amount of the bill.
  for (const std::string& line : Lines(run.out)) {
    if (line.find(".00") == std::string::npos && line.find("Total") == std::string::npos) continue;
    if (line.rfind("Average", 0) == 0) continue;
    // The last digit belongs in column 79. A credit is written in brackets, and its closing
    // bracket takes column 80, so one is subtracted before comparing. An empty line never gets
    // here to have back() called on it, because it holds neither ".00" nor "Total".
    EXPECT_EQ(line.size() - (line.back() == ')' ? 1 : 0), 79u) << line;
  }
}

TEST(CommandLineMessages, MistypedNamesGetASuggestion) {
  SampleDirectory data;
  struct Case {
    std::vector<std::string> arguments;
    const char* firstLine;
  };
  // Swapped, missing and wrongly capitalised letters lead to a suggestion. A word close to
  // nothing, such as zzzzzz, gets none, and neither does --fuel, although it begins --fuel-rate.
  // With --Energy=5 the message names the option without its value.
  const Case cases[] = {
      {{"qoute"}, "torve: unknown subcommand qoute (did you mean quote?)"},
      {{"comapre", "--demand", "5"}, "torve: unknown subcommand comapre (did you mean compare?)"},
      {{"zzzzzz"}, "torve: unknown subcommand zzzzzz"},
      {{"quote", "--dir", data.path(), "--demnd", "5"},
       "torve quote: unknown option --demnd (did you mean --demand?)"},
      {{"curve", "--dir", data.path(), "--Energy=5"},
       "torve curve: unknown option --Energy (did you mean --energy?)"},
      {{"compare", "--fuel", "0.1"}, "torve compare: unknown option --fuel"},
      {{"help", "qute"}, "torve help: unknown subcommand qute (did you mean quote?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    const CliRun run = RunTorve(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    // Only the first line is compared, so more guidance may follow it on stderr.
    EXPECT_EQ(lines[0], c.firstLine);
  }
}

TEST(CommandLineMessages, EveryMessageStartsWithTheSubcommand) {
  SampleDirectory data;
  TempDirectory empty;
  // The cases mix bad usage with a folder that holds no rate files. These end with different
  // statuses, so the loop asks only for one that is not 0.
  const std::vector<std::vector<std::string>> failures = {
      {"quote", "--dir", data.path(), "--format", "xml"},
      {"quote", "--dir", data.path(), "--demand"},
      {"quote", "--dir", data.path(), "--demand", "5", "stray"},
      {"compare", "--dir", empty.path().string()},
      {"curve", "--dir", data.path(), "--demand", "abc"},
      {"breakeven", "--dir", data.path()},
      {"batch", "--dir", data.path(), "--no-such"},
      {"check", "--format", "yaml"},
  };
  for (const std::vector<std::string>& arguments : failures) {
    SCOPED_TRACE(arguments[0] + " " + arguments.back());
    const CliRun run = RunTorve(arguments);
    EXPECT_NE(run.status, 0);
    for (const std::string& line : Lines(run.err)) {
      // rfind with position 0 tries the match at the start of the line only, so it works as a
      // starts-with test. The closing hint to run the help is the one kind of line allowed without
      // the prefix.
      if (line.rfind("Run 'torve ", 0) == 0) continue;
      EXPECT_EQ(line.rfind("torve " + arguments[0] + ": ", 0), 0u) << line;
    }
  }
}

TEST(CommandLineMessages, FormatNamesIgnoreCase) {
  SampleDirectory data;
  const CliRun lower =
      RunTorve({"quote", "--dir", data.path(), "--demand", "100", "--format", "json"});
  const CliRun upper =
      RunTorve({"quote", "--dir", data.path(), "--demand", "100", "--format", "JSON"});
  EXPECT_EQ(upper.status, 0) << upper.err;
  EXPECT_EQ(upper.out, lower.out);
  EXPECT_EQ(RunTorve({"curve", "--dir", data.path(), "--format", "Csv"}).status, 0);
}

TEST(CommandLineMessages, DirectoryProblemsSayWhatAndHowToPointAtTheData) {
  TempDirectory empty;
  const std::string path = empty.path().string();
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // A folder that exists but holds no catalogue and a folder that does not exist get different
  // messages, since only the first is helped by the hint about --dir. Both end with status 1, as
  // the command itself was typed correctly.
  const Case cases[] = {
      {{"quote", "--dir", path},
       "torve quote: no FIL*.DAT files found in " + path +
           "; name the folder of the rate files with --dir (from the repository's root: --dir "
           "data)\n"},
      {{"compare", "--dir", path + "/gone"},
       "torve compare: the directory " + path + "/gone does not exist\n"},
      {{"check", "--dir", path + "/gone"},
       "torve check: the directory " + path + "/gone does not exist\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const CliRun run = RunTorve(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
  }
}

TEST(CommandLineMessages, ADamagedFamilyNamesItsFileAndTheCheck) {
  SampleDirectory damaged;
  // The file is still there under its name, but its data row holds text instead of prices. A
  // demand of 250 kW is billed by Medium, so the rate asked for is the damaged one.
  damaged.directory.Write("ZRMEDIUM.DAT", "\"Effective\",\"Medium\"\r\n1.1,abc\r\n");
  for (const char* subcommand : {"quote", "compare"}) {
    SCOPED_TRACE(subcommand);
    const CliRun run = RunTorve({subcommand, "--dir", damaged.path(), "--demand", "250"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("torve ") + subcommand + ": " + damaged.path() +
                           "/ZRMEDIUM.DAT: a data file is damaged or incomplete (torve check "
                           "--dir DIR names every fault with its line)\n");
  }
}

TEST(CheckCommand, TakesItsDirectoryAsAnOptionAndWritesJson) {
  SampleDirectory data;
  const CliRun positional = RunTorve({"check", data.path()});
  const CliRun option = RunTorve({"check", "--dir", data.path()});
  EXPECT_EQ(option.status, 0) << option.err;
  EXPECT_EQ(option.out, positional.out);
  // The folder may be given as a plain argument or with --dir, but giving both is bad usage, even
  // though the first one is sound.
  EXPECT_EQ(RunTorve({"check", data.path(), "--dir", "/elsewhere"}).status, 2);

  // The damage comes after the text runs above, which need the folder still sound.
  data.directory.Write("ZRSMALL.DAT", "\"Effective\",\"Small\"\r\n1.1,abc\r\n");
  const CliRun json = RunTorve({"check", "--dir", data.path(), "--format", "json"});
  EXPECT_EQ(json.status, 1);
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["schema_version"], 1);
  EXPECT_EQ(document["sound"], false);
  // Stops the test unless there is exactly one family, because indexing a const json array past
  // its end is undefined. The check for empty problems below guards its own index in the same way.
  ASSERT_EQ(document["families"].size(), 1u);
  const nlohmann::json& family = document["families"][0];
  EXPECT_EQ(family["catalogue"], "FILZR.DAT");
  EXPECT_EQ(family["sound"], false);
  ASSERT_FALSE(family["problems"].empty());
  EXPECT_EQ(family["problems"][0]["file"], "ZRSMALL.DAT");
  EXPECT_GT(family["problems"][0]["line"], 0);
}

TEST(CommandLineMessages, ABinaryFormatIsNotWrittenToATerminal) {
  SampleDirectory data;
  const std::vector<std::vector<std::string>> binaries = {
      {"torve", "quote", "--dir", data.path(), "--demand", "100", "--format", "pdf"},
      {"torve", "curve", "--dir", data.path(), "--demand", "100", "--format", "png"},
  };
  for (const std::vector<std::string>& arguments : binaries) {
    SCOPED_TRACE(arguments[1]);
    // RunTorve has no way to say that the output is a terminal, so the call is made directly. The
    // program name is therefore part of each case, and argv points into those strings, which
    // outlive the call.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        cli::RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, err, {},
                            /*outIsTerminal=*/true);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("-o FILE"), std::string::npos) << err.str();
  }
  // The same to a pipe or file, and a text picture to the terminal, are written.
  EXPECT_EQ(RunTorve({"curve", "--dir", data.path(), "--demand", "100", "--format", "svg"}).status,
            0);
}

TEST(CommandLineMessages, InputsBilledOtherThanTypedAreNoted) {
  SampleDirectory data;
  struct Case {
    std::vector<std::string> options;
    const char* note;  // nullptr: no note
  };
  // Hours are held to 1 through 1500, so 0 and 1600 are changed and noted while 700 passes in
  // silence. A note is not a failure: the bill is still made with status 0.
  const Case cases[] = {
      {{"--demand", "3"}, "torve quote: billing demand raised to 5 kW, the least a bill takes\n"},
      {{"--demand", "100", "--hours", "700"},
       "torve quote: --hours is billed by the HLF rate only, not by Medium\n"},
      {{"--demand", "12000", "--rate", "hlf", "--hours", "0"},
       "torve quote: hours in month raised to 1\n"},
      {{"--demand", "12000", "--rate", "hlf", "--hours", "1600"},
       "torve quote: hours in month cut to 1500\n"},
      {{"--demand", "12000", "--rate", "hlf", "--hours", "700"}, nullptr},
      {{"--demand", "100"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note ? c.note : "no note");
    std::vector<std::string> arguments = {"quote", "--dir", data.path()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CliRun run = RunTorve(arguments);
    EXPECT_EQ(run.status, 0);
    // The whole of stderr is compared, so a second, unexpected note fails too. A null note is
    // turned into an empty string first, because comparing a string with a null pointer is
    // undefined.
    EXPECT_EQ(run.err, c.note ? c.note : "");
  }
  // compare prices HLF too: its hours are no surprise there.
  EXPECT_EQ(RunTorve({"compare", "--dir", data.path(), "--demand", "100", "--hours", "700"}).err,
            "");
}

TEST(CommandLine, ACustomerNameIsKeptWholeAsInBatch) {
  SampleDirectory data;
  // 48 characters, to show that a long name comes back from the JSON uncut.
  const std::string name = "Northern Counties Cold Storage and Logistics Ltd";
  const CliRun quote = RunTorve(
      {"quote", "--dir", data.path(), "--demand", "100", "--customer", name, "--format", "json"});
  ASSERT_EQ(quote.status, 0) << quote.err;
  EXPECT_EQ(nlohmann::json::parse(quote.out)["customer"], name);
  const CliRun curve = RunTorve(
      {"curve", "--dir", data.path(), "--demand", "100", "--customer", name, "--format", "svg"});
  ASSERT_EQ(curve.status, 0) << curve.err;
}

TEST(CommandLine, TheWorksheetTakesADirectoryAlone) {
  struct Case {
    std::vector<const char*> argv;
    std::optional<std::string> directory;
  };
  // A directory is returned only when --dir and its value are the whole command line, in either
  // spelling. An empty value, a subcommand before or after it, or a longer option that merely
  // begins with --dir gives nullopt.
  const Case cases[] = {
      {{"torve", "--dir", "data"}, "data"},
      {{"torve", "--dir=/srv/rates"}, "/srv/rates"},
      {{"torve"}, std::nullopt},
      {{"torve", "--dir="}, std::nullopt},
      {{"torve", "--dir", "data", "quote"}, std::nullopt},
      {{"torve", "quote", "--dir", "data"}, std::nullopt},
      {{"torve", "--directory", "data"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The case without arguments has no argv[1] to name it by.
    SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "(none)");
    EXPECT_EQ(cli::WorksheetDirectory(static_cast<int>(c.argv.size()), c.argv.data()), c.directory);
  }
}

}  // namespace
}  // namespace torve
