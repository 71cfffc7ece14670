/*
 * Runs the impact subcommand, which bills the same rows under a current and a proposed rate family
 * and reports what changes for each customer. Some tests compare the report with bills worked by
 * hand; others check rules that hold for any rows, such as no change between equal families or no
 * lower bill after a price rise. Rows are built as CSV text under kHeader and go in on standard
 * input. FamilyCopy supplies families that may be edited, while tests that need no edit read the
 * repository's data directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

namespace fs = std::filesystem;
using cli_testing::CliRun;
using cli_testing::RunTorve;
using nlohmann::json;

// The macro has to be a string literal, because it is joined with "/data" at compile time.
const fs::path kData = TORVE_SOURCE_DIR "/data";
// The rows in the tests follow this column order and leave optional cells empty:
// "40,2000,0,0,,,standard" is 40 kW, 2,000 kWh, no rkva, no tax, and no hours or rate given.
constexpr const char* kHeader =
    "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\n";

std::string ReadText(const fs::path& path) {
  // Binary mode keeps the CRLF line ends as they are, so that a copied file is the same byte for
  // byte.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A family's files in a directory of the test's own, with one text replaced
// in one file and the rate adjustment taken out, so that bills work out by hand.
class FamilyCopy {
 public:
  explicit FamilyCopy(const fs::path& from) {
    for (const auto& entry : fs::directory_iterator(from)) {
      // Only .DAT files directly in the directory are taken. The proposed family lies in a
      // subdirectory of the data and must not be mixed in.
      if (entry.is_regular_file() && entry.path().extension() == ".DAT") {
        directory_.Write(entry.path().filename().string(), ReadText(entry.path()));
      }
    }
    // Both families of a comparison lose the 1.5 percent surcharge this way; with it, a bill
    // worked out as 241.00 would come to more.
    Replace("RA-1.DAT", "subtotal\",1.5", "subtotal\",0");
  }
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = directory_.Read(file);
    const std::size_t at = text.find(from);
    // The text must be long enough to name one place, since only its first occurrence is replaced.
    // A failed assertion leaves Replace but not the test, which goes on with the file unchanged
    // and is marked as failed.
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    text.replace(at, from.size(), to);
    directory_.Write(file, text);
  }
  std::string dir() const { return directory_.path().string(); }

 private:
  testing::TempDirectory directory_;
};

// Gives the parsed JSON report for rows sent on standard input. A fuel rate of 0 keeps fuel out of
// the hand-worked bills. Extra options go in before the final "-", which stands for the input.
json Impact(const std::string& current, const std::string& proposed, const std::string& rows,
            std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {"impact",   "--dir", current,       "--proposed", proposed,
                                        "--format", "json",  "--fuel-rate", "0"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  arguments.push_back("-");
  const CliRun run = RunTorve(arguments, rows);
  // An ASSERT can't be used in a function that returns a value. After a failed run with no output
  // the parse below throws, which also ends the test.
  EXPECT_EQ(run.status, 0) << run.err;
  return json::parse(run.out);
}

// Reads whole and fractional JSON numbers alike, so a total written as 241 compares equal to
// 241.00.
double Figure(const json& value) {
  return value.get<double>();
}

TEST(ImpactCommand, ThreeCustomersWorkedByHand) {
  const FamilyCopy current(kData);
  const FamilyCopy proposed(kData / "proposed");
  // Alpha: Medium, 2,000 kWh all in step 1: 45 + 2000 x 0.098 = 241.00 now,
  //   45 + 2000 x 0.102 = 249.00 proposed: +8.00.
  // Beta: Medium 50 kW (blocks of 10,000 kWh), one month up to the edge of
  //   block 4 and one 1,000 kWh past it:
  //   30,000 kWh: 45 + 3000 x .098 + 7000 x .089 + 10000 x .072 + 10000 x .061 = 2292.00,
  //               45 + 3000 x .102 + 7000 x .093 + 720 + 610 = 2332.00;
  //   31,000 kWh: 2292.00 + 1000 x .056 = 2348.00, 2332.00 + 1000 x .048 = 2380.00:
  //   4640.00 to 4712.00, +72.00.
  // Gamma: Small 10 kW, 1,000 kWh: 15 + 3.38 + 975 x .114 = 129.53, base 17.50: 132.03, +2.50.
  const std::string rows = std::string(kHeader) +
                           "Alpha,2026-01,40,2000,0,0,,,standard\n"
                           "Beta,2026-01,50,30000,0,0,,,standard\n"
                           "Gamma,2026-01,10,1000,0,0,,,standard\n"
                           "Beta,2026-02,50,31000,0,0,,,standard\n";
  // Beta's two rows have Gamma between them, so the count of 3 customers in 4 rows holds only if
  // rows are gathered by name and not by their neighbours.
  const json report = Impact(current.dir(), proposed.dir(), rows);
  EXPECT_EQ(report["customers"], 3);
  EXPECT_EQ(report["rows"], 4);
  EXPECT_DOUBLE_EQ(Figure(report["current_total"]), 241.00 + 4640.00 + 129.53);
  EXPECT_DOUBLE_EQ(Figure(report["proposed_total"]), 249.00 + 4712.00 + 132.03);
  EXPECT_EQ(report["raised"], 3);
  const json& dollars = report["change_dollars"];
  // Sorted: 2.50, 8.00, 72.00; nearest rank ceil(p x 3 / 100).
  EXPECT_DOUBLE_EQ(Figure(dollars["mean"]), 27.50);
  EXPECT_DOUBLE_EQ(Figure(dollars["minimum"]["value"]), 2.50);
  EXPECT_EQ(dollars["minimum"]["customer"], "Gamma");
  EXPECT_DOUBLE_EQ(Figure(dollars["maximum"]["value"]), 72.00);
  EXPECT_EQ(dollars["maximum"]["customer"], "Beta");
  // With three customers the rank for p25 is ceil(0.75) = 1, for p50 ceil(1.5) = 2 and for p75
  // ceil(2.25) = 3, so the values jump from one customer's change to the next and are never
  // interpolated.
  const std::map<std::string, double> percentiles = {
      {"p1", 2.50},   {"p5", 2.50},   {"p10", 2.50},  {"p25", 2.50}, {"p50", 8.00},
      {"p75", 72.00}, {"p90", 72.00}, {"p95", 72.00}, {"p99", 72.00}};
  for (const auto& [name, value] : percentiles) {
    SCOPED_TRACE(name);
    EXPECT_DOUBLE_EQ(Figure(dollars["percentiles"][name]), value);
  }
  // 8 / 241 = 3.32 %, 72 / 4640 = 1.55 %, 2.50 / 129.53 = 1.93 %.
  const json& percent = report["change_percent_distribution"];
  // The order differs from the one in dollars: Beta has the largest change in dollars and the
  // smallest in percent, so each distribution needs its own sorting.
  EXPECT_DOUBLE_EQ(Figure(percent["minimum"]["value"]), 1.55);
  EXPECT_EQ(percent["minimum"]["customer"], "Beta");
  EXPECT_DOUBLE_EQ(Figure(percent["maximum"]["value"]), 3.32);
  EXPECT_DOUBLE_EQ(Figure(percent["percentiles"]["p50"]), 1.93);
  // Buckets -10, -5, 0, 5, 10, 20: all three from 0 to 5 %.
  EXPECT_EQ(report["buckets"][3]["customers"], 3);
  EXPECT_EQ(report["above_threshold"], 0);
  // Revenue: Medium has Alpha and Beta (3 rows), Small Gamma.
  const json& medium = report["revenue_by_rate"][1];
  EXPECT_EQ(medium["rate_name"], "Medium");
  EXPECT_EQ(medium["current_customers"], 2);
  EXPECT_EQ(medium["current_rows"], 3);
  // Alpha's 8.00 and Beta's 72.00.
  EXPECT_DOUBLE_EQ(Figure(medium["change"]), 80.00);
}

TEST(ImpactCommand, CustomersFileHasEachCustomersChange) {
  const FamilyCopy current(kData);
  const FamilyCopy proposed(kData / "proposed");
  const testing::TempDirectory out;
  const std::string file = (out.path() / "customers.csv").string();
  Impact(current.dir(), proposed.dir(),
         std::string(kHeader) +
             "Alpha,2026-01,40,2000,0,0,,,standard\n"
             "\"Gamma, Inc.\",2026-01,10,1000,0,0,,,standard\n",
         {"--customers", file});
  // The name with a comma has to be quoted to stay one field. The two choice columns are empty
  // because the run had no --best.
  EXPECT_EQ(ReadText(file),
            "customer,rows,rate,current_choice,proposed_choice,current_total,proposed_total,"
            "change,change_percent\n"
            "Alpha,1,Medium,,,241.00,249.00,8.00,3.32\n"
            "\"Gamma, Inc.\",1,Small,,,129.53,132.03,2.50,1.93\n");
}

TEST(ImpactCommand, TheSameFamilyChangesNothingAndSaysSo) {
  std::string rows = kHeader;
  for (int i = 0; i < 40; ++i) {
    // The multipliers scatter the rows over many demands and hours of use without random numbers,
    // so each run bills the same ones. Row 1 has 37 + 5 = 42 kW and 42 x 53 = 2,226 kWh. The
    // demand runs from 5 to 904 kW, and i % 13 spreads 40 rows over 13 customers.
    const int demand = (i * 37) % 900 + 5;
    rows += "C" + std::to_string(i % 13) + ",2026-01," + std::to_string(demand) + "," +
            std::to_string(demand * ((i * 53) % 700)) + "," + std::to_string(i % 5) + ",6,,," +
            (i % 2 == 0 ? "standard" : "shortcut") + "\n";
  }
  for (const bool best : {false, true}) {
    SCOPED_TRACE(best ? "--best" : "own rates");
    std::vector<std::string> more;
    if (best) more.push_back("--best");
    const json report = Impact(kData.string(), kData.string(), rows, more);
    EXPECT_EQ(report["unchanged"], 13);
    EXPECT_TRUE(report["all_unchanged"].get<bool>());
    EXPECT_DOUBLE_EQ(Figure(report["change"]), 0);
    EXPECT_DOUBLE_EQ(Figure(report["change_dollars"]["minimum"]["value"]), 0);
    EXPECT_DOUBLE_EQ(Figure(report["change_dollars"]["maximum"]["value"]), 0);
    std::vector<std::string> text = {"impact",     "--dir",        kData.string(),
                                     "--proposed", kData.string(), "-"};
    // The option goes right after the subcommand, so that "-" stays last.
    if (best) text.insert(text.begin() + 1, "--best");
    const CliRun run = RunTorve(text, rows);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("The proposed family changes no customer's bill: every change is 0."),
              std::string::npos);
  }
}

TEST(ImpactCommand, RaisingOnePriceLowersNoBill) {
  const FamilyCopy current(kData);
  FamilyCopy proposed(kData);
  // Medium, block 2, step 1: the energy price from 7.2 to 7.9 cents.
  proposed.Replace("ZRMEDIUM.DAT", "45,5.2,0.072", "45,5.2,0.079");
  std::string rows = kHeader;
  for (int i = 0; i < 60; ++i) {
    const int demand = 25 + (i * 29) % 520;
    rows += "C" + std::to_string(i % 17) + ",2026-01," + std::to_string(demand) + "," +
            std::to_string(demand * ((i * 71) % 720)) + ",0,0,,," +
            (i % 3 == 0 ? "shortcut" : "standard") + "\n";
  }
  // The rule holds with --best too: no choice gets cheaper, so the cheapest of them can't either.
  for (const bool best : {false, true}) {
    SCOPED_TRACE(best ? "--best" : "own rates");
    std::vector<std::string> more;
    if (best) more.push_back("--best");
    const json report = Impact(current.dir(), proposed.dir(), rows, more);
    EXPECT_EQ(report["lowered"], 0);
    EXPECT_GE(Figure(report["change_dollars"]["minimum"]["value"]), 0);
    // Under --best a customer may keep a choice the raised price does not reach.
    if (!best) {
      EXPECT_GT(report["raised"].get<int>(), 0);
    }
  }
}

TEST(ImpactCommand, BestRateMovesUnderTheProposedPrices) {
  const FamilyCopy current(kData);
  FamilyCopy proposed(kData);
  // Medium's first step at 20 cents: at 30 kW and 3,000 kWh Medium bills
  // 45 + 3000 x 0.20 = 645.00 under either method, Small stays at 357.53.
  proposed.Replace("ZRMEDIUM.DAT", "45,0,0.098", "45,0,0.2");
  // Now Medium standard is the cheapest: 45 + 3000 x 0.098 = 339.00.
  const json report = Impact(current.dir(), proposed.dir(),
                             std::string(kHeader) + "Delta,2026-01,30,3000,0,0,,,\n", {"--best"});
  EXPECT_DOUBLE_EQ(Figure(report["current_total"]), 339.00);
  const double proposedTotal = Figure(report["proposed_total"]);
  // By the formula used for Gamma above, Small bills 15 + 3.38 + 2975 x 0.114 = 357.53. The range
  // leaves a cent below that, as the test does not fix which method wins.
  EXPECT_GE(proposedTotal, 357.52);
  EXPECT_LE(proposedTotal, 357.53);
  const json& revenue = report["revenue_by_rate"];
  // The list holds just the rates that bill the customer on either side, and the side where a rate
  // has no customer shows 0.
  ASSERT_EQ(revenue.size(), 2U);
  EXPECT_EQ(revenue[0]["rate_name"], "Small");
  EXPECT_EQ(revenue[0]["current_customers"], 0);
  EXPECT_EQ(revenue[0]["proposed_customers"], 1);
  EXPECT_EQ(revenue[1]["rate_name"], "Medium");
  EXPECT_EQ(revenue[1]["current_customers"], 1);
  EXPECT_EQ(revenue[1]["proposed_customers"], 0);
  // The customers' CSV names both choices.
  const testing::TempDirectory out;
  const std::string file = (out.path() / "c.csv").string();
  Impact(current.dir(), proposed.dir(), std::string(kHeader) + "Delta,2026-01,30,3000,0,0,,,\n",
         {"--best", "--customers", file});
  // The rate column says Small although the current choice is Medium standard. The text ends after
  // "Small " to leave the proposed method open.
  EXPECT_NE(ReadText(file).find("Delta,1,Small,Medium standard,Small "), std::string::npos)
      << ReadText(file);
}

TEST(ImpactCommand, RefusedRowsAreLeftOutAndReported) {
  const CliRun run = RunTorve({"impact", "--dir", kData.string(), "--proposed",
                               (kData / "proposed").string(), "--format", "json", "-"},
                              std::string(kHeader) +
                                  "A,2026-01,40,2000,0,0,,,\n"
                                  "B,2026-01,x,2000,0,0,,,\n");
  // A refused row does not stop the report: stdout still holds valid JSON for the rows that were
  // billed, and the status tells that some were not.
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("torve impact: line 3: "), std::string::npos) << run.err;
  const json report = json::parse(run.out);
  EXPECT_EQ(report["customers"], 1);
  EXPECT_EQ(report["refused_rows"], 1);
}

TEST(ImpactCommand, AProposedFamilyWithProblemsIsReportedAsCheckDoes) {
  FamilyCopy proposed(kData);
  // A letter O in place of the zero makes the price unreadable as a number.
  proposed.Replace("ZRSMALL.DAT", "0.114", "O.114");
  const CliRun check = RunTorve({"check", proposed.dir()});
  const CliRun run =
      RunTorve({"impact", "--dir", kData.string(), "--proposed", proposed.dir(), "-"},
               std::string(kHeader) + "A,2026-01,40,2000,0,0,,,\n");
  EXPECT_EQ(run.status, 1);
  // The first line printed by check serves as the expected text, so the test follows its wording
  // and only asks that impact report the same problem.
  const std::string problem = check.out.substr(0, check.out.find('\n') + 1);
  EXPECT_NE(run.err.find(problem), std::string::npos) << run.err;
  // The problem is found before anything is written, so no part of a report reaches stdout.
  EXPECT_EQ(run.out, "");
}

TEST(ImpactCommand, ThreadsGiveTheSameReport) {
  std::string rows = kHeader;
  // Twelve rows in a run share a customer, one for each month, which makes 2,500 customers of
  // 30,000 rows.
  for (int i = 0; i < 30000; ++i) {
    const int demand = (i * 37) % 900 + 5;
    rows += "C" + std::to_string(i / 12) + ",2026-" + std::to_string(i % 12 + 1) + "," +
            std::to_string(demand) + "," + std::to_string(demand * ((i * 53) % 700)) + ",0,6,,,\n";
  }
  const std::vector<std::string> base = {
      "impact",    "--dir", kData.string(), "--proposed", (kData / "proposed").string(),
      "--typical", "-"};
  const CliRun one = RunTorve(base, rows);
  std::vector<std::string> four = base;
  four.insert(four.begin() + 1, {"-j", "4"});
  const CliRun more = RunTorve(four, rows);
  ASSERT_EQ(one.status, 0) << one.err;
  // The text must be equal to the last byte, so neither the order in which threads finish nor the
  // order of adding may show in the figures.
  EXPECT_EQ(one.out, more.out);
  std::istringstream lines(one.out);
  std::string line;
  while (std::getline(lines, line)) {
    SCOPED_TRACE(line);
    // The text report has to fit a terminal 80 columns wide, also with totals of this size.
    EXPECT_LE(line.size(), 80U);
  }
}

}  // namespace
}  // namespace torve
