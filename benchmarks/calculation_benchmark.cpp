#include <benchmark/benchmark.h>

#include "benchmarks/sample_program.h"
#include "engine/bill_engine.h"

namespace torve::bench {
namespace {

struct BillCase {
  std::int32_t demandKw;
  std::int32_t energyKwh;
};

// A customer of each rate's size, at a middling hours use.
constexpr BillCase kCases[] = {{0, 0}, {20, 6000}, {250, 90000}, {1200, 500000}, {12000, 6000000}};

// The engine's calculation alone, as RecalculateBill and every other front end run it.
void BM_ComputeBill(benchmark::State& state) {
  const auto rate = static_cast<std::int16_t>(state.range(0));
  const auto method = static_cast<std::int16_t>(state.range(1));
  SampleProgram sample;
  sample.SetBill(kCases[rate].demandKw, kCases[rate].energyKwh, rate, method);
  const Program& program = sample.program;
  for (auto _ : state) {
    const BillResult bill = ComputeBill(program.rates, program.inputs, program.settings);
    benchmark::DoNotOptimize(bill.payableTotal);
  }
  state.counters["bills/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(program.rates.rateScheduleNames[rate] + (method == 1 ? " standard" : " shortcut"));
}
BENCHMARK(BM_ComputeBill)->ArgsProduct({{1, 2, 3}, {1, 2}})->Args({4, 1});

}  // namespace
}  // namespace torve::bench
