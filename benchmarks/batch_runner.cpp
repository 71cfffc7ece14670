/*
 * Makes repeatable sample rows, writes them as CSV or JSON Lines text and times the batch command
 * on such a text. The command runs in-process through RunCommandLine with its output thrown away,
 * so that no terminal or disk it would be written to adds to the time.
 */
#include "batch_runner.h"

#include <sstream>
#include <streambuf>

#include "cli/command_line.h"

namespace torve::bench {
namespace {

// Counts what it is given and keeps nothing.
class NullBuffer : public std::streambuf {
 protected:
  // Claiming the full count keeps the stream from going into a failed state.
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int overflow(int c) override { return c; }
};

}  // namespace

std::vector<SampleRow> SampleRows(int rows) {
  const int demands[] = {5, 20, 31, 80, 250, 510, 900, 4000, 12000};
  std::vector<SampleRow> sample;
  for (int i = 0; i < rows; ++i) {
    const int demand = demands[i % 9];
    // Energy is the demand times 0 to 693 in steps of 7. Row 4 has 250 kW and 250 * 28 = 7000 kWh,
    // period 2026-5, rkva 0 and tax 6.25.
    sample.push_back({"Customer " + std::to_string(i % 997), "2026-" + std::to_string(i % 12 + 1),
                      demand, demand * (i * 7 % 700), i % 3 == 0 ? "12.5" : "0",
                      i % 4 == 0 ? "6.25" : "6"});
  }
  return sample;
}

std::string CsvInput(int rows) {
  std::string input = "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\n";
  for (const SampleRow& row : SampleRows(rows)) {
    input += row.customer + "," + row.period + "," + std::to_string(row.demand) + "," +
             std::to_string(row.energy) + "," + row.rkva + "," + row.tax + ",,,\n";
  }
  return input;
}

std::string JsonLinesInput(int rows) {
  std::string input;
  for (const SampleRow& row : SampleRows(rows)) {
    // The rkva and tax texts go in without quotes, so that they read as JSON numbers.
    input += "{\"customer\":\"" + row.customer + "\",\"period\":\"" + row.period +
             "\",\"demand_kw\":" + std::to_string(row.demand) +
             ",\"energy_kwh\":" + std::to_string(row.energy) + ",\"rkva\":" + row.rkva +
             ",\"tax_percent\":" + row.tax + "}\n";
  }
  return input;
}

void RunBatch(benchmark::State& state, const std::string& input, int rows,
              std::vector<std::string> options) {
  std::vector<std::string> arguments = {"torve", "batch", "--dir", TORVE_SOURCE_DIR "/data"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("-");
  // Holds pointers into arguments, which must not change from here on.
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  NullBuffer sink;
  std::ostream out(&sink);
  std::ostringstream err;
  for (auto _ : state) {
    // A fresh stream for each run, as the one before has been read; its copy of the input is part
    // of the time.
    std::istringstream in(input);
    const int status =
        cli::RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * rows,
                                                benchmark::Counter::kIsRate);
}

}  // namespace torve::bench
