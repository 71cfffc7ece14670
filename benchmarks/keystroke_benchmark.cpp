#include <benchmark/benchmark.h>

#include <string>

#include "benchmarks/sample_program.h"
#include "billing/recalculate.h"
#include "screen/numeric_value.h"
#include "state/constants.h"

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

// A rate step in the rate field: Medium and Large in turn at 510 kW and
// 150,000 kWh, each recalculated and its bill redrawn (the rows whose values
// did not change are not drawn again). For the instructions a step costs, run
// it under callgrind with --toggle-collect='torve::RecalculateBill(torve::Program&)'.
void BM_RateStep(benchmark::State& state) {
  SampleProgram sample;
  sample.SetBill(510, 150000, RATE_MEDIUM, METHOD_STANDARD);
  Program& program = sample.program;
  RecalculateBill(program);
  std::int16_t rate = RATE_LARGE;
  for (auto _ : state) {
    program.inputs.selectedRate = rate;
    RecalculateBill(program);
    rate = rate == RATE_LARGE ? RATE_MEDIUM : RATE_LARGE;
    benchmark::DoNotOptimize(program.video().At(25, 78));
  }
}
BENCHMARK(BM_RateStep)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace torve::bench
