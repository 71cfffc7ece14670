/*
 * Times the batch command by calling cli::RunCommandLine on generated CSV text. RunBatch builds
 * the text and the arguments once, outside the timed loop; a pass then reads that text through a
 * fresh string stream and writes into a NullBuffer, so storing the output costs nothing. The
 * benchmarks differ just in the options they add.
 */
#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace torve::bench {
namespace {

constexpr int kRows = 200000;

// Rows of every rate's size, one rate per row (the lowest the demand allows).
std::string BatchInput(int rows) {
  // Row i = 10 gives demand 20, period 2026-11 and 20 * 70 = 1400 kWh, with no RKVA and 6 percent
  // tax. Energy runs from 0 to 693 times the demand.
  const int demands[] = {5, 20, 31, 80, 250, 510, 900, 4000, 12000};
  std::string input = "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\n";
  for (int i = 0; i < rows; ++i) {
    const int demand = demands[i % 9];
    input += "Customer " + std::to_string(i % 997) + ",2026-" + std::to_string(i % 12 + 1) + "," +
             std::to_string(demand) + "," + std::to_string(demand * (i * 7 % 700)) + "," +
             (i % 3 == 0 ? "12.5" : "0") + "," + (i % 4 == 0 ? "6.25" : "6") + ",,,\n";
  }
  return input;
}

// Counts what it is given and keeps nothing.
class NullBuffer : public std::streambuf {
 protected:
  // Claims the full count, since a smaller one would make the stream report a failed write.
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int overflow(int c) override { return c; }
};

// torve batch end to end, parsing and formatting included, on the sample family.
void RunBatch(benchmark::State& state, std::vector<std::string> options) {
  const std::string input = BatchInput(kRows);
  std::vector<std::string> arguments = {"torve", "batch", "--dir", TORVE_SOURCE_DIR "/data"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("-");
  std::vector<const char*> argv;
  // The pointers refer into arguments, so that vector must be complete before this loop and
  // unchanged after it.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  NullBuffer sink;
  std::ostream out(&sink);
  std::ostringstream err;
  for (auto _ : state) {
    // A new stream per pass, as the previous one has been read.
    std::istringstream in(input);
    const int status =
        cli::RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
  // Passes times rows, divided by the elapsed time because of kIsRate.
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                benchmark::Counter::kIsRate);
}

void BM_BatchCsv(benchmark::State& state) {
  RunBatch(state, {"-j", std::to_string(state.range(0))});
}
// The argument becomes the -j value. Wall-clock time is measured because the main thread's CPU
// time would leave out work done on other threads.
BENCHMARK(BM_BatchCsv)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BatchCompare(benchmark::State& state) {
  RunBatch(state, {"--compare", "-j", std::to_string(state.range(0))});
}
BENCHMARK(BM_BatchCompare)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchSummary(benchmark::State& state) {
  RunBatch(state, {"--summary"});
}
BENCHMARK(BM_BatchSummary)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace torve::bench
