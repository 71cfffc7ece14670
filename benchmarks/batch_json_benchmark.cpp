// JSON Lines against CSV on the same rows: the rows written (end to end, and
// the row writers alone on bills already made) and the rows read.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "batch_runner.h"
#include "cli/batch_input.h"
#include "cli/batch_rows.h"
#include "cli/bill_request.h"
#include "cli/command_line.h"
#include "engine/bill_engine.h"

namespace torve::bench {
namespace {

constexpr int kRows = 100000;

void RunBatch(benchmark::State& state, const std::string& input, std::vector<std::string> options) {
  bench::RunBatch(state, input, kRows, std::move(options));
}

// CSV in, CSV out: the measure the others are held to.
void BM_BatchCsvToCsv(benchmark::State& state) {
  RunBatch(state, CsvInput(kRows), {});
}
BENCHMARK(BM_BatchCsvToCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows written as JSON Lines (goal: within 1.5x of CSV to CSV).
void BM_BatchCsvToJsonLines(benchmark::State& state) {
  RunBatch(state, CsvInput(kRows), {"--format", "jsonl"});
}
BENCHMARK(BM_BatchCsvToJsonLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows read from JSON Lines (goal: within 1.5x of CSV to CSV).
void BM_BatchJsonLinesToCsv(benchmark::State& state) {
  RunBatch(state, JsonLinesInput(kRows), {"--input-format", "jsonl"});
}
BENCHMARK(BM_BatchJsonLinesToCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// The row writers alone, on bills already made.
struct Bills {
  cli::BillRequest batch;
  std::vector<cli::BatchRow> rows;
  std::vector<cli::RowInputs> taken;
  std::vector<BillResult> bills;
  std::vector<SampleRow> sample = SampleRows(1000);
  std::vector<std::string> texts;

  Bills() {
    cli::BillOptions options;
    options.dir = TORVE_SOURCE_DIR "/data";
    options.demand = "1";
    options.energy = "1";
    batch = cli::ResolveBillRequest(options);
    texts.reserve(sample.size() * 4);
    for (std::size_t i = 0; i < sample.size(); ++i) {
      const SampleRow& s = sample[i];
      cli::BatchRow row;
      row.line = static_cast<std::int64_t>(i) + 2;
      texts.push_back(std::to_string(s.demand));
      texts.push_back(std::to_string(s.energy));
      row.cells[cli::COLUMN_CUSTOMER] = s.customer;
      row.cells[cli::COLUMN_PERIOD] = s.period;
      row.cells[cli::COLUMN_DEMAND] = texts[texts.size() - 2];
      row.cells[cli::COLUMN_ENERGY] = texts.back();
      row.cells[cli::COLUMN_RKVA] = s.rkva;
      row.cells[cli::COLUMN_TAX] = s.tax;
      cli::RowInputs inputs;
      if (!cli::TakeRowInputs(batch, row, inputs).empty()) continue;
      bills.push_back(ComputeBill(batch.family.rates, inputs.inputs, inputs.settings));
      rows.push_back(row);
      taken.push_back(inputs);
    }
  }
};

template <typename Append>
void RunWriter(benchmark::State& state, Append append) {
  static const Bills bills;
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < bills.rows.size(); ++i) {
      out.clear();
      append(out, bills, i);
      bytes += out.size();
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["rows/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * bills.rows.size()), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_CsvRowWriter(benchmark::State& state) {
  RunWriter(state, [](std::string& out, const Bills& bills, std::size_t i) {
    cli::AppendBatchCsvRow(out, bills.batch, bills.rows[i], bills.taken[i].inputs,
                           bills.taken[i].settings, bills.bills[i]);
  });
}
BENCHMARK(BM_CsvRowWriter);

void BM_JsonLinesRowWriter(benchmark::State& state) {
  RunWriter(state, [](std::string& out, const Bills& bills, std::size_t i) {
    cli::AppendBatchJsonRow(out, bills.batch, bills.rows[i], bills.taken[i].inputs,
                            bills.taken[i].settings, bills.bills[i]);
  });
}
BENCHMARK(BM_JsonLinesRowWriter);

}  // namespace
}  // namespace torve::bench
