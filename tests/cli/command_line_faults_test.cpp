#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using cli_testing::SampleDirectory;
using testing::TempDirectory;

// Finite but absurd amounts are the overflow in every subcommand, never a
// 400-character amount or cents a double cannot hold.
TEST(CommandLineFaults, AmountsPastWhatCentsTellApartAreTheOverflow) {
  SampleDirectory data;
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"quote, fuel 1e300",
       {"quote", "--demand", "100", "--energy", "5000", "--fuel-rate", "1e300"}},
      {"compare, fuel 1e300",
       {"compare", "--demand", "100", "--energy", "5000", "--fuel-rate", "1e300"}},
      {"curve, fuel 1e300", {"curve", "--demand", "100", "--fuel-rate", "1e300"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin() + 1, {"--dir", data.path()});
    const CliRun run = RunTorve(arguments);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("too large for the calculation"), std::string::npos) << run.err;
  }
}

// A negative fuel rate would bill a negative total: bad usage wherever the
// command line takes it.
TEST(CommandLineFaults, NegativeFuelRateIsBadUsage) {
  SampleDirectory data;
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"quote", "--fuel-rate", "-1"},
                                             {"compare", "--fuel-rate", "-0.5"},
                                             {"curve", "--fuel-rate", "-1e-3"},
                                             {"batch", "--fuel-rate", "-1", "-"}}) {
    SCOPED_TRACE(arguments.front());
    std::vector<std::string> full = arguments;
    full.insert(full.begin() + 1, {"--dir", data.path(), "--demand", "100"});
    if (arguments.front() == "batch") full.erase(full.begin() + 3, full.begin() + 5);
    const CliRun run = RunTorve(full, "customer,period,demand_kw,energy_kwh,rkva\nA,1,100,9,0\n");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.err.find("a fuel rate is never below 0"), std::string::npos) << run.err;
  }
  EXPECT_EQ(RunTorve({"quote", "--dir", data.path(), "--fuel-rate", "0"}).status, 0);
}

// A typed "-0" is a zero, written without a sign in every format.
TEST(CommandLineFaults, ANegativeZeroIsWrittenWithoutItsSign) {
  SampleDirectory data;
  for (const char* format : {"text", "json", "csv"}) {
    SCOPED_TRACE(format);
    const CliRun run = RunTorve({"quote", "--dir", data.path(), "--demand", "100", "--energy", "-0",
                                 "--rkva", "-0.0", "--tax", "-0", "--format", format});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("-0"), std::string::npos) << run.out;
  }
  const CliRun batch =
      RunTorve({"batch", "--dir", data.path(), "--format", "jsonl", "-"},
               "customer,period,demand_kw,energy_kwh,rkva,tax_percent\nA,1,100,-0,-0,-0.0\n");
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.out.find("-0"), std::string::npos) << batch.out;
}

// Each of A's bills is within the limit, their sum is not: the row that
// would pass it is refused and named, and the totals are those of the rows
// before it.
TEST(CommandLineFaults, SummaryTotalPastWhatCentsTellApartRefusesTheRow) {
  SampleDirectory data;
  const std::string input =
      "customer,period,demand_kw,energy_kwh,rkva\n"
      "A,1,100,99999999,0\nA,2,100,99999999,0\nA,3,100,99999999,0\nB,1,100,1000,0\n";
  for (const char* format : {"csv", "jsonl"}) {
    SCOPED_TRACE(format);
    const CliRun run = RunTorve({"batch", "--dir", data.path(), "--summary", "--fuel-rate",
                                 "300000", "--format", format, "-"},
                                input);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err,
              "torve batch: line 4: the customer's total would be too large for the "
              "calculation\n");
    EXPECT_NE(run.out.find("59100010443170.84"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("line 4"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("88650015"), std::string::npos) << run.out;
  }
}

// batch -o: the rows go to the file, replaced only when the whole input is
// done; an input that fails part way leaves the old file as it was.
TEST(CommandLineFaults, BatchOutputFileIsReplacedOnlyWhenComplete) {
  SampleDirectory data;
  TempDirectory out;
  const std::filesystem::path target = out.Write("rows.csv", "the old rows\n");
  const std::string header = "customer,period,demand_kw,energy_kwh,rkva\n";
  CliRun run = RunTorve({"batch", "--dir", data.path(), "-j", "2", "-o", target.string(), "-"},
                        header + "A,1,100,999,0\nB,1,20,500,0\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string rows = out.Read("rows.csv");
  EXPECT_TRUE(rows.starts_with("line,customer,period,")) << rows;
  EXPECT_NE(rows.find("\n2,A,1,ZR,2,Medium,"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n3,B,1,ZR,1,Small,"), std::string::npos) << rows;
  // A read error part way (a directory as the input): stdout would keep the
  // rows before it, the file keeps what it held.
  run = RunTorve({"batch", "--dir", data.path(), "-o", target.string(), data.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(out.Read("rows.csv"), rows);
}

}  // namespace
}  // namespace torve
