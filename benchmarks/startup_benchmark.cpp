#include <benchmark/benchmark.h>

#include "app/start_program.h"
#include "benchmarks/sample_program.h"
#include "platform/scripted_platform.h"
#include "state/program.h"

namespace torve::bench {
namespace {

// Start-up to the first key wait: defaults, catalogue search, family loading,
// the main screen and the first bill. The single family's pause of 0.3 s runs
// on the scripted clock and costs nothing here.
void BM_StartUpToFirstKeyWait(benchmark::State& state) {
  const SampleDirectory sample;
  for (auto _ : state) {
    ScriptedPlatform platform(sample.directory);
    Program program(platform.services());
    try {
      StartProgram(program);
    } catch (const ScriptExhausted&) {
    }
    benchmark::DoNotOptimize(platform.video.At(2, 56));
  }
}
BENCHMARK(BM_StartUpToFirstKeyWait)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace torve::bench
