/*
 * Runs the meter command on generated hourly readings and checks its exit status, messages and
 * rows. A table covers each kind of outcome, from a whole month to a missing file. A second test
 * feeds meter's rows to batch and requires meter --bill to give the same result in one step. Both
 * draw on one generator, which can leave out the first reading so that the period is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/subcommands.h"
#include "tests/cli/cli_runner.h"

namespace torve::cli {
namespace {

using cli_testing::RunTorve;

// Two days of hourly readings of one meter, 2 kWh an hour, the first reading missing.
std::string TwoDays(bool gap) {
  std::string text = "meter,start,minutes,kwh\n";
  // The hours run through all of January: 24 * 31 = 744 readings, hour 25 being 2026-01-02T01.
  // With a gap there are 743, and 743 / 744 is 99.8656 %, which the messages below give as 99.86,
  // cut and not rounded.
  for (int hour = gap ? 1 : 0; hour < 24 * 31; ++hour) {
    char line[96];
    std::snprintf(line, sizeof line, "Quarry Works,2026-01-%02dT%02d:00:00Z,60,2\n", hour / 24 + 1,
                  hour % 24);
    text += line;
  }
  return text;
}

TEST(MeterCommand, StatusesFollowTheContract) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"a whole month",
       {"meter", "--tz", "UTC", "--demand-window", "60", "-"},
       TwoDays(false),
       EXIT_DONE,
       ""},
      {"a refused period",
       {"meter", "--tz", "UTC", "--demand-window", "60", "-"},
       TwoDays(true),
       EXIT_SOME_ROWS_REFUSED,
       "meter Quarry Works period 2026-01: coverage 99.86 %"},
      {"an unknown zone",
       {"meter", "--tz", "Mars/Olympus", "-"},
       TwoDays(false),
       EXIT_BAD_USAGE,
       "time zone 'Mars/Olympus'"},
      {"a window not offered",
       {"meter", "--demand-window", "20", "-"},
       TwoDays(false),
       EXIT_BAD_USAGE,
       "--demand-window"},
      {"broken input", {"meter", "-"}, "<feed><entry>", EXIT_FAILURE_IO, "broken XML"},
      {"a file that is not there",
       {"meter", "/nonexistent/meter.xml"},
       "",
       EXIT_FAILURE_IO,
       "/nonexistent/meter.xml: No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const cli_testing::CliRun run = RunTorve(c.arguments, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    // An empty message is found in any text, so the first case checks only the status.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Nothing half-written: a run that fails writes no rows.
    if (c.status == EXIT_FAILURE_IO || c.status == EXIT_BAD_USAGE) {
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(MeterCommand, RowsCarryBatchColumnsAndBatchRefusesWhatMeterRefused) {
  const cli_testing::CliRun rows =
      RunTorve({"meter", "--tz", "UTC", "--demand-window", "60", "--tax", "6", "-"}, TwoDays(true));
  ASSERT_EQ(rows.status, EXIT_SOME_ROWS_REFUSED);
  // The 71 characters are the length of the expected names, so further columns may follow them.
  EXPECT_EQ(rows.out.substr(0, rows.out.find('\n')).substr(0, 71),
            "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method");
  // A refused period keeps its tax and its 744 hours, but demand, energy and RKVA stay empty, so
  // no partial figures can be billed.
  EXPECT_NE(rows.out.find("\nQuarry Works,2026-01,,,,6,744,,,2026-01-01T00:00+00:00"),
            std::string::npos)
      << rows.out;
  const cli_testing::CliRun bills =
      RunTorve({"batch", "--dir", TORVE_SOURCE_DIR "/data", "-"}, rows.out);
  EXPECT_EQ(bills.status, EXIT_SOME_ROWS_REFUSED);
  EXPECT_NE(bills.err.find("line 2: coverage 99.86 % is below the minimum 100 %"),
            std::string::npos)
      << bills.err;
  const cli_testing::CliRun oneStep =
      RunTorve({"meter", "--tz", "UTC", "--demand-window", "60", "--tax", "6", "--bill", "--dir",
                TORVE_SOURCE_DIR "/data", "-"},
               TwoDays(true));
  // Billing in one step must match the two commands byte for byte, refused rows included.
  EXPECT_EQ(oneStep.status, bills.status);
  EXPECT_EQ(oneStep.out, bills.out);
  const cli_testing::CliRun whole =
      RunTorve({"meter", "--tz", "UTC", "--demand-window", "60", "--tax", "6", "--bill", "--dir",
                TORVE_SOURCE_DIR "/data", "-"},
               TwoDays(false));
  EXPECT_EQ(whole.status, EXIT_DONE) << whole.err;
  // The energy is 744 readings of 2 kWh, 1488.
  EXPECT_NE(whole.out.find("\n2,Quarry Works,2026-01,ZR,1,Small,standard,5,1488,0,6,744,"),
            std::string::npos)
      << whole.out;
}

}  // namespace
}  // namespace torve::cli
