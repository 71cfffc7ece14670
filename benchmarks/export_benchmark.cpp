#include <benchmark/benchmark.h>

#include "benchmarks/sample_program.h"
#include "billing/average_cost_table.h"

namespace torve::bench {
namespace {

// Ctrl+F4 end to end: 71 bills computed, 73 lines written to kw250 in one write.
void BM_ExportAverageCostTable(benchmark::State& state) {
  SampleProgram sample;
  sample.SetBill(250, 90000, 2, 1);
  for (auto _ : state) {
    ExportAverageCostTable(sample.program);
  }
}
BENCHMARK(BM_ExportAverageCostTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace torve::bench
