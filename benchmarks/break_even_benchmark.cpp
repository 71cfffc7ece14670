/*
 * Times the break-even search, the full rate comparison and the cheapest-rate map on the sample
 * family. Each benchmark builds its own SampleProgram and sets its bill before the timed loop, so
 * file loading and set-up stay out of the measured time. The numbers given to Args arrive through
 * state.range in the same order. The break-even benchmarks also report how many energies they
 * found, so a change in the result shows beside a change in speed.
 */
#include <benchmark/benchmark.h>

#include "benchmarks/sample_program.h"
#include "compare/break_even.h"
#include "compare/cheapest_map.h"
#include "compare/rate_comparison.h"
#include "state/constants.h"

namespace torve::bench {
namespace {

// The break-even search of one pair over every kWh up to 744 hours use.
void BM_BreakEven(benchmark::State& state) {
  const auto demand = static_cast<std::int32_t>(state.range(0));
  const auto first = static_cast<std::int16_t>(state.range(1));
  const auto second = static_cast<std::int16_t>(state.range(2));
  SampleProgram sample;
  sample.SetBill(demand, 0, first, METHOD_STANDARD);
  const Program& program = sample.program;
  std::size_t found = 0;
  for (auto _ : state) {
    const auto breakEvens = FindBreakEvens(program.rates, program.inputs, program.settings, first,
                                           second, METHOD_STANDARD);
    found = breakEvens.size();
    // Keeps the result in use, so the compiler cannot drop the search as dead work.
    benchmark::DoNotOptimize(found);
  }
  // A plain counter, set once after the loop: it shows the count of the last search, neither
  // summed over the iterations nor divided by time.
  state.counters["break_evens"] = static_cast<double>(found);
}
// Each triple is demand in kW, first rate, second rate: the first one compares Large with HLF at
// 10,000 kW.
BENCHMARK(BM_BreakEven)
    ->Args({10000, RATE_LARGE, RATE_HLF})
    ->Args({500, RATE_MEDIUM, RATE_LARGE})
    ->Args({30, RATE_SMALL, RATE_MEDIUM})
    ->Unit(benchmark::kMicrosecond);

// Everything the comparison window's first page shows, break-even energies included.
void BM_CompareRates(benchmark::State& state) {
  SampleProgram sample;
  // Only the demand varies between the runs; the energy stays at 3,000,000 kWh, which is 300 hours
  // use at 10,000 kW.
  sample.SetBill(static_cast<std::int32_t>(state.range(0)), 3000000, RATE_LARGE, METHOD_STANDARD);
  const Program& program = sample.program;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CompareRates(program.rates, program.inputs, program.settings, true));
  }
}
BENCHMARK(BM_CompareRates)->Arg(10000)->Arg(30)->Unit(benchmark::kMicrosecond);

// The cheapest-rate map of the window (50 x 9 cells) and of the command line (60 x 13).
void BM_CheapestMap(benchmark::State& state) {
  SampleProgram sample;
  sample.SetBill(250, 90000, RATE_MEDIUM, METHOD_STANDARD);
  const Program& program = sample.program;
  const auto columns = static_cast<int>(state.range(0));
  const auto rows = static_cast<int>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        MapCheapestRates(program.rates, program.inputs, program.settings, columns, rows));
  }
}
// Columns come first, then rows: 450 cells for the first pair and 780 for the second.
BENCHMARK(BM_CheapestMap)->Args({50, 9})->Args({60, 13})->Unit(benchmark::kMicrosecond);

// The searches that once priced every energy: energy prices scaled down a
// millionfold (the cents barely move), a rate against itself (identical
// prices), zero energy prices, each at the demands given, up to 999999 kW.
enum class PriceScale { kScaledDown, kZero, kIdentical };

void BM_BreakEvenHardPrices(benchmark::State& state) {
  const auto demand = static_cast<std::int32_t>(state.range(0));
  const auto first = static_cast<std::int16_t>(state.range(1));
  const auto second = static_cast<std::int16_t>(state.range(2));
  // Benchmark arguments are integers, so the enum is cast to int at registration and back here.
  const auto scale = static_cast<PriceScale>(state.range(3));
  SampleProgram sample;
  sample.SetBill(demand, 0, first, METHOD_STANDARD);
  // Not const, unlike the other benchmarks: the prices are changed in this call's own program. The
  // library may call the function several times, and since each call loads a new sample, the
  // factor is applied once and does not build up.
  Program& program = sample.program;
  // The scale test sits in the loop condition, so for kIdentical the body never runs and the
  // prices stay as loaded.
  for (int rate = RATE_SMALL; rate <= RATE_LARGE && scale != PriceScale::kIdentical; ++rate) {
    for (int block = 1; block <= 4; ++block) {
      for (int step = 1; step <= 4; ++step) {
        // A reference into the rate table, so the assignment below changes the price that the
        // search reads.
        double& price = program.rates.Cell(rate, block, step, COMPONENT_ENERGY_PRICE);
        price = scale == PriceScale::kZero ? 0 : price * 1e-6;
      }
    }
  }
  if (scale != PriceScale::kIdentical) {
    // The HLF energy price and the fuel rate are kept outside the cell table and need the same
    // scaling; left alone, they would still move the cents with every kWh.
    program.rates.hlfEnergyPrice =
        scale == PriceScale::kZero ? 0 : program.rates.hlfEnergyPrice * 1e-6;
    program.settings.fcrRate = scale == PriceScale::kZero ? 0 : program.settings.fcrRate * 1e-6;
  }
  std::size_t found = 0;
  for (auto _ : state) {
    const auto breakEvens = FindBreakEvens(program.rates, program.inputs, program.settings, first,
                                           second, METHOD_STANDARD);
    found = breakEvens.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["break_evens"] = static_cast<double>(found);
}
BENCHMARK(BM_BreakEvenHardPrices)
    ->Args({500, RATE_MEDIUM, RATE_LARGE, static_cast<int>(PriceScale::kScaledDown)})
    ->Args({500, RATE_MEDIUM, RATE_LARGE, static_cast<int>(PriceScale::kZero)})
    ->Args({10000, RATE_LARGE, RATE_HLF, static_cast<int>(PriceScale::kScaledDown)})
    ->Args({10000, RATE_LARGE, RATE_LARGE, static_cast<int>(PriceScale::kIdentical)})
    ->Args({999999, RATE_LARGE, RATE_HLF, static_cast<int>(PriceScale::kScaledDown)})
    ->Args({999999, RATE_LARGE, RATE_LARGE, static_cast<int>(PriceScale::kIdentical)})
    ->Args({999999, RATE_LARGE, RATE_HLF, static_cast<int>(PriceScale::kZero)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torve::bench
