/*
 * Runs torve batch on sample and generated inputs and pins what it does with bad data: which rows
 * it refuses, when it gives up and what it prints. The exit status tells the outcome: 0 for a run
 * without refusals, 3 when rows were refused but the run went on, 1 when the input or the output
 * failed, 2 for bad usage. The tests go through Batch, except the failed-write test, which calls
 * RunCommandLine with stream buffers of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/record_reader.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using cli_testing::SampleDirectory;
using testing::TempDirectory;

constexpr const char* kHeader =
    "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method";

CliRun Batch(const SampleDirectory& data, const std::string& input,
             std::vector<std::string> options = {}, const std::string& file = "-") {
  std::vector<std::string> arguments = {"batch", "--dir", data.path()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(file);
  return RunTorve(arguments, input);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A refused row, whatever refuses it (the splitting, the JSON, the cells, the
// bill), carries its own line's customer and period or none: never those of
// the row before, in any output, at any -j.
TEST(BatchFaults, ARefusedRowCarriesNothingOfTheRowBefore) {
  SampleDirectory data;
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> options;
    // The refused row's result as each output writes it.
    const char* csv;
    const char* summaryCsv;
  };
  const std::string good = "Acme Foods,2026-01,100,50000,0,,,,\n";
  const std::string goodJson =
      "{\"customer\":\"Acme Foods\",\"demand_kw\":100,\"energy_kwh\":50000,\"period\":\"2026-01\"}"
      "\n";
  const std::vector<Case> cases = {
      {"CSV that cannot be split",
       std::string(kHeader) + "\n" + good + "\"Beta\"x,2026-02,1,1\n",
       {},
       "3,,,,,,,,,,,,,,,,,,refused,text follows the closing quote of a field",
       ",0,1,,,,,,,,,,,,,,refused,\"1 row refused, not in the totals: line 3\""},
      {"CSV cells refused",
       std::string(kHeader) + "\n" + good + "Beta Ltd,2026-02,100,lots,0,,,,\n",
       {},
       "3,Beta Ltd,2026-02,,,,,,,,,,,,,,,,refused,energy_kwh 'lots': a number was expected",
       "Beta Ltd,0,1,,,,,,,,,,,,,,refused,\"1 row refused, not in the totals: line 3\""},
      {"JSON that is not JSON",
       goodJson + "{bad json\n",
       {"--input-format", "jsonl"},
       "2,,,,,,,,,,,,,,,,,,refused,not valid JSON at character 2",
       ",0,1,,,,,,,,,,,,,,refused,\"1 row refused, not in the totals: line 2\""},
      {"JSON refused after its customer",
       goodJson + "{\"customer\":\"Beta\",\"demand_kw\":true}\n",
       {"--input-format", "jsonl"},
       "2,Beta,,,,,,,,,,,,,,,,,refused,a string or a number was expected",
       "Beta,0,1,,,,,,,,,,,,,,refused,\"1 row refused, not in the totals: line 2\""},
  };
  for (const Case& c : cases) {
    for (const char* jobs : {"1", "4"}) {
      SCOPED_TRACE(std::string(c.what) + ", -j " + jobs);
      std::vector<std::string> options = c.options;
      options.insert(options.end(), {"-j", jobs});
      const CliRun rows = Batch(data, c.input, options);
      EXPECT_EQ(rows.status, 3);
      ASSERT_EQ(Lines(rows.out).size(), 3u) << rows.out;
      EXPECT_NE(Lines(rows.out)[1].find("Acme Foods"), std::string::npos);
      EXPECT_EQ(Lines(rows.out)[2], c.csv);

      options.push_back("--summary");
      const CliRun summary = Batch(data, c.input, options);
      EXPECT_EQ(summary.status, 3);
      const std::vector<std::string> customers = Lines(summary.out);
      ASSERT_EQ(customers.size(), 3u) << summary.out;
      // Sixteen characters reach just past the two counts: one row billed, none refused, then the
      // first digit of the total. The refused customer has 0 and 1 there instead.
      EXPECT_EQ(customers[1].substr(0, 16), "Acme Foods,1,0,4");
      EXPECT_EQ(customers[2], c.summaryCsv);

      // Takes --summary off again, so that the JSON Lines run writes rows. That output has no
      // header, which puts the refused row at index 1.
      options.pop_back();
      options.insert(options.end(), {"--format", "jsonl"});
      const CliRun json = Batch(data, c.input, options);
      const std::string refused = Lines(json.out).at(1);
      EXPECT_EQ(refused.find("Acme"), std::string::npos) << refused;
      // The one-character string is needed: "\0" passed as a C string would search for an empty
      // string, which is found at position 0 of any text.
      EXPECT_EQ(refused.find(std::string(1, '\0')), std::string::npos) << refused;
    }
  }
}

// An input that fails part way: every -j writes the rows before the failure,
// and the same messages, as -j 1 does.
TEST(BatchFaults, AnInputFailingPartWayGivesTheSameBytesAtAnyThreads) {
  SampleDirectory data;
  std::string input = std::string(kHeader) + "\n";
  for (int i = 0; i < 20000; ++i) {
    input += "Customer " + std::to_string(i) + ",2026-01,100," + std::to_string(i * 10) +
             (i % 997 == 0 ? ",x,,,,\n" : ",0,,,,\n");
  }
  input += "\"A quote left open,2026-01,100,5000,0,,,,\n";
  // No later quote closes the one above, so these lines join its field: 60,000 lines of 29 bytes
  // are 1.74 MB, well past the 1 MiB limit.
  for (int i = 0; i < 60000; ++i) input += "After,2026-01,100,5000,0,,,,\n";
  const CliRun single = Batch(data, input, {"-j", "1"});
  EXPECT_EQ(single.status, 1);
  EXPECT_EQ(Lines(single.out).size(), 20001u);
  EXPECT_NE(single.err.find("torve batch: line 20002: a record runs over 1 MiB; is a quoted field "
                            "left open?\n"),
            std::string::npos);
  for (const char* jobs : {"2", "3", "8"}) {
    const CliRun threaded = Batch(data, input, {"-j", jobs});
    EXPECT_EQ(threaded.status, single.status) << jobs;
    EXPECT_TRUE(threaded.out == single.out) << jobs;
    EXPECT_EQ(threaded.err, single.err) << jobs;
  }
}

// Rows made on demand, as many as asked for, counting what was read.
class RowsBuffer : public std::streambuf {
 public:
  explicit RowsBuffer(std::size_t rows) : left_(rows) {
    text_ = std::string(kHeader) + "\n";
    // The header is the first get area, so underflow runs only once it is consumed, and read does
    // not count it.
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }
  std::size_t read = 0;

 protected:
  // Makes the next 1,000 rows, 29,000 bytes, or fewer at the end. The get area points into text_,
  // so text_ may change only when its characters are used up, and setg must follow the change. The
  // first character is returned but not consumed.
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    text_.clear();
    for (int i = 0; i < 1000 && left_ > 0; ++i, --left_) text_ += "Acme,2026-01,100,50000,0,,,,\n";
    read += text_.size();
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(text_.front());
  }

 private:
  std::size_t left_;
  std::string text_;
};

// An output that takes so many bytes, then fails every write.
class FullBuffer : public std::streambuf {
 public:
  explicit FullBuffer(std::size_t room) : room_(room) {}

 protected:
  // All or nothing: a write larger than the room left takes no byte and returns 0, a short count
  // on which std::ostream::write sets badbit.
  std::streamsize xsputn(const char*, std::streamsize count) override {
    if (static_cast<std::size_t>(count) > room_) return 0;
    room_ -= static_cast<std::size_t>(count);
    return count;
  }
  // With no put area set, single characters arrive here and use up the same room. xsputn ignores
  // its pointer, so null will do.
  int_type overflow(int_type c) override {
    return xsputn(nullptr, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_;
};

// After the first write that fails nothing more is read or computed.
TEST(BatchFaults, AFailedWriteStopsTheRun) {
  SampleDirectory data;
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    RowsBuffer rows(2000000);  // about 58 MB
    std::istream in(&rows);
    FullBuffer full(100000);
    std::ostream out(&full);
    std::ostringstream err;
    // Holds the string that argv points into until the call returns.
    const std::string directory = data.path();
    const char* argv[] = {"torve", "batch", "--dir", directory.c_str(), "-j", jobs, "-"};
    const int status = cli::RunCommandLine(7, argv, in, out, err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str().rfind("torve batch: the output cannot be written", 0), 0u) << err.str();
    // A block of rows, at most a ring of them ahead.
    EXPECT_LT(rows.read, 4000000u);
  }
}

// No input error aborts, the first block's included: each is a failure
// (exit 1) with its reason.
TEST(BatchFaults, InputErrorsInTheFirstBlockAreFailures) {
  SampleDirectory data;
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> options;
    std::string file;
    std::string message;
  };
  const std::string huge(RecordBlockReader::kLongestRecord + 1, 'x');
  const std::vector<Case> cases = {
      {"an unclosed quote in the header",
       "customer,\"period," + huge,
       {},
       "-",
       "torve batch: line 1: a record runs over 1 MiB; is a quoted field left open?\n"},
      {"a header over 1 MiB",
       "customer," + huge + "\nA,1,1,1,1\n",
       {},
       "-",
       "torve batch: line 1: a record runs over 1 MiB\n"},
      {"a first JSON line over 1 MiB",
       "{\"customer\":\"" + huge + "\"}\n",
       {"--input-format", "jsonl"},
       "-",
       "torve batch: line 1: a record runs over 1 MiB\n"},
      {"a directory", "", {}, data.path(), "torve batch: " + data.path() + ": Is a directory\n"},
      {"/dev/zero", "", {}, "/dev/zero", "torve batch: line 1: a record runs over 1 MiB\n"},
      {"no such file",
       "",
       {},
       data.path() + "/none.csv",
       "torve batch: " + data.path() + "/none.csv: No such file or directory\n"},
  };
  // The message is compared with the whole error output, so nothing else may be printed. The hint
  // about a quoted field goes with the open quote and not with the other long records. /dev/zero
  // has no end and no newline, so the length limit is what stops it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun run = Batch(data, c.input, c.options, c.file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
  }
}

TEST(BatchFaults, ThreadCountsOutOfRangeAreBadUsage) {
  SampleDirectory data;
  for (const char* jobs : {"-1", "abc", "100000", "2x"}) {
    const CliRun run = Batch(data, std::string(kHeader) + "\n", {"-j", jobs});
    EXPECT_EQ(run.status, 2) << jobs;
    EXPECT_NE(run.err.find("--jobs: a number of threads from 0 to 1024 was expected (0: one per "
                           "core), found '" +
                           std::string(jobs) + "'"),
              std::string::npos)
        << run.err;
  }
}

// Line ends of every kind, blank lines and numbers past a double in JSON.
TEST(BatchFaults, LineEndsBlankLinesAndNumbersOutOfRange) {
  SampleDirectory data;
  const CliRun lf =
      Batch(data, std::string(kHeader) + "\nA,1,100,5000,0,,,,\nB,2,100,6000,0,,,,\n");
  ASSERT_EQ(lf.status, 0) << lf.err;
  const CliRun cr =
      Batch(data, std::string(kHeader) + "\rA,1,100,5000,0,,,,\r\r \t \rB,2,100,6000,0,,,,\r");
  EXPECT_EQ(cr.status, 0) << cr.err;
  // The lines count as the LF file's do, but for the blank ones.
  std::string expected = lf.out;
  // The match starts at the newline; adding 1 puts the replacement on the line number itself.
  expected.replace(expected.find("\n3,B") + 1, 1, "5");
  EXPECT_EQ(cr.out, expected);
  const CliRun blanks = Batch(data, std::string(kHeader) + "\n  \n\t\nA,1,100,5000,0,,,,\n");
  EXPECT_EQ(blanks.status, 0) << blanks.err;
  EXPECT_EQ(Lines(blanks.out).size(), 2u);

  // Both numbers are valid JSON but larger in size than the largest double, about 1.8e308. The
  // messages quote them as they were written.
  const CliRun json = Batch(data,
                            "{\"customer\":\"A\",\"demand_kw\":100,\"energy_kwh\":1e309}\n"
                            "{\"customer\":\"B\",\"demand_kw\":-1e400,\"energy_kwh\":1}\n",
                            {"--input-format", "jsonl"});
  EXPECT_EQ(json.status, 3);
  EXPECT_EQ(Lines(json.err), (std::vector<std::string>{
                                 "torve batch: line 1: energy_kwh '1e309': out of range",
                                 "torve batch: line 2: demand_kw '-1e400': out of range",
                             }));
}

}  // namespace
}  // namespace torve
