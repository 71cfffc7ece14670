#include <benchmark/benchmark.h>

#include <string>

#include "benchmarks/sample_program.h"
#include "billing/recalculate.h"
#include "screen/numeric_value.h"

namespace torve::bench {
namespace {

// One keystroke's work on the worksheet: the edited energy field's conversion,
// the recalculation and the redraw of the bill into the in-memory screen.
void BM_KeystrokeRecalculation(benchmark::State& state) {
  SampleProgram sample;
  sample.SetBill(static_cast<std::int32_t>(state.range(0)), 0,
                 static_cast<std::int16_t>(state.range(1)), 1);
  Program& program = sample.program;
  const std::string texts[] = {"50000", "51234", "250000", "7"};
  std::size_t next = 0;
  for (auto _ : state) {
    program.inputs.energyText = texts[next++ % 4];
    program.inputs.energyKwh = NearestInt32(NumericValue(program.inputs.energyText));
    RecalculateBill(program);
    benchmark::DoNotOptimize(program.video().At(25, 78));
  }
}
BENCHMARK(BM_KeystrokeRecalculation)
    ->Args({20, 1})
    ->Args({250, 2})
    ->Args({1200, 3})
    ->Args({12000, 4})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace torve::bench
