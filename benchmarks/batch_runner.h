#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace torve::bench {

// One row of the batch benchmarks' input: every rate's size, one rate per row
// (the lowest the demand allows).
struct SampleRow {
  std::string customer;
  std::string period;
  int demand;
  int energy;
  const char* rkva;
  const char* tax;
};

std::vector<SampleRow> SampleRows(int rows);
// The sample rows as batch's CSV and as JSON Lines.
std::string CsvInput(int rows);
std::string JsonLinesInput(int rows);

// torve batch end to end on the sample family, parsing and formatting
// included, on input of the given number of rows; counts rows/s.
void RunBatch(benchmark::State& state, const std::string& input, int rows,
              std::vector<std::string> options);

}  // namespace torve::bench
