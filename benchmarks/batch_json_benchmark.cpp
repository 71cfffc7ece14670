// JSON Lines against CSV on the same rows: the rows written (end to end, and
// the row writers alone on bills already made) and the rows read.
#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/batch_input.h"
#include "cli/batch_rows.h"
#include "cli/bill_request.h"
#include "cli/command_line.h"
#include "engine/bill_engine.h"

namespace torve::bench {
namespace {

constexpr int kRows = 100000;

struct SampleRow {
  std::string customer;
  std::string period;
  int demand;
  int energy;
  const char* rkva;
  const char* tax;
};

// Rows of every rate's size, one rate per row (the lowest the demand allows).
std::vector<SampleRow> SampleRows(int rows) {
  const int demands[] = {5, 20, 31, 80, 250, 510, 900, 4000, 12000};
  std::vector<SampleRow> sample;
  for (int i = 0; i < rows; ++i) {
    const int demand = demands[i % 9];
    sample.push_back({"Customer " + std::to_string(i % 997), "2026-" + std::to_string(i % 12 + 1),
                      demand, demand * (i * 7 % 700), i % 3 == 0 ? "12.5" : "0",
                      i % 4 == 0 ? "6.25" : "6"});
  }
  return sample;
}

std::string CsvInput(int rows) {
  std::string input = "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\n";
  for (const SampleRow& row : SampleRows(rows)) {
    input += row.customer + "," + row.period + "," + std::to_string(row.demand) + "," +
             std::to_string(row.energy) + "," + row.rkva + "," + row.tax + ",,,\n";
  }
  return input;
}

std::string JsonLinesInput(int rows) {
  std::string input;
  for (const SampleRow& row : SampleRows(rows)) {
    input += "{\"customer\":\"" + row.customer + "\",\"period\":\"" + row.period +
             "\",\"demand_kw\":" + std::to_string(row.demand) +
             ",\"energy_kwh\":" + std::to_string(row.energy) + ",\"rkva\":" + row.rkva +
             ",\"tax_percent\":" + row.tax + "}\n";
  }
  return input;
}

// Counts what it is given and keeps nothing.
class NullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int overflow(int c) override { return c; }
};

// torve batch end to end on one thread, on the sample family.
void RunBatch(benchmark::State& state, const std::string& input, std::vector<std::string> options) {
  std::vector<std::string> arguments = {"torve", "batch", "--dir", TORVE_SOURCE_DIR "/data"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("-");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  NullBuffer sink;
  std::ostream out(&sink);
  std::ostringstream err;
  for (auto _ : state) {
    std::istringstream in(input);
    const int status =
        cli::RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                benchmark::Counter::kIsRate);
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
