/*
 * Times whole runs of the batch command on 200000 generated rows: plain, with --compare and with
 * --summary, the first two at several -j values.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "batch_runner.h"

namespace torve::bench {
namespace {

constexpr int kRows = 200000;

void RunBatch(benchmark::State& state, std::vector<std::string> options) {
  // Static, so that the benchmarks share one text, built before the timed loop starts.
  static const std::string input = CsvInput(kRows);
  // Qualified, as the two-argument RunBatch here hides the shared runner.
  bench::RunBatch(state, input, kRows, std::move(options));
}

void BM_BatchCsv(benchmark::State& state) {
  RunBatch(state, {"-j", std::to_string(state.range(0))});
}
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
