#include <benchmark/benchmark.h>

#include "benchmarks/sample_program.h"
#include "billing/hours_in_month.h"
#include "billing/recalculate.h"
#include "billing/shortcut_method.h"
#include "billing/standard_method.h"

namespace torve::bench {
namespace {

struct BillCase {
  std::int32_t demandKw;
  std::int32_t energyKwh;
};

// A customer of each rate's size, at a middling hours use.
constexpr BillCase kCases[] = {{0, 0}, {20, 6000}, {250, 90000}, {1200, 500000}, {12000, 6000000}};

// The calculation alone, as RecalculateBill runs it, without drawing.
void BM_ComputeBill(benchmark::State& state) {
  const auto rate = static_cast<std::int16_t>(state.range(0));
  const auto method = static_cast<std::int16_t>(state.range(1));
  SampleProgram sample;
  sample.SetBill(kCases[rate].demandKw, kCases[rate].energyKwh, rate, method);
  Program& program = sample.program;
  for (auto _ : state) {
    if (rate == 4) {
      ComputeHoursInMonthBill(program);
    } else {
      ComputeCommonCharges(program);
      if (method == 1) {
        ComputeStandardBill(program);
      } else {
        ComputeShortcutBill(program);
      }
    }
    benchmark::DoNotOptimize(program.bill.totalBill);
  }
  state.counters["bills/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(program.rates.rateScheduleNames[rate] + (method == 1 ? " standard" : " shortcut"));
}
BENCHMARK(BM_ComputeBill)->ArgsProduct({{1, 2, 3}, {1, 2}})->Args({4, 1});

}  // namespace
}  // namespace torve::bench
