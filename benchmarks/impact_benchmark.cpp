#include <benchmark/benchmark.h>

#include <array>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace torve::bench {
namespace {

// 10 million customer-months: about 833,000 customers of twelve months each.
constexpr std::int64_t kRows = 10'000'000;
constexpr int kMonths = 12;

// The rows of a customer base, made as they are read and never kept whole:
// each customer's months together, its demand the same every month, demands
// of every rate's size, a third of the rows with excess reactive demand.
class CustomerMonthsInput : public std::streambuf {
 public:
  explicit CustomerMonthsInput(std::int64_t rows) : rows_(rows) {
    buffer_ = "customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\n";
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
  }

 protected:
  int_type underflow() override {
    if (next_ >= rows_) return traits_type::eof();
    static constexpr std::array<int, 9> kDemands = {5, 20, 31, 80, 250, 510, 900, 4000, 12000};
    buffer_.clear();
    for (int i = 0; i < 4096 && next_ < rows_; ++i, ++next_) {
      const std::int64_t customer = next_ / kMonths;
      const int month = static_cast<int>(next_ % kMonths);
      const int demand = kDemands[static_cast<std::size_t>(customer % 9)];
      const std::int64_t hours = (customer * 37 + month * 53) % 700;
      buffer_ += "Customer " + std::to_string(customer) + ",2026-" + std::to_string(month + 1) +
                 "," + std::to_string(demand) + "," + std::to_string(demand * hours) + "," +
                 (customer % 3 == 0 ? "12.5" : "0") + "," + (customer % 4 == 0 ? "6.25" : "6") +
                 ",,,\n";
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(buffer_.front());
  }

 private:
  std::int64_t rows_;
  std::int64_t next_ = 0;
  std::string buffer_;
};

// Counts what it is given and keeps nothing.
class NullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int overflow(int c) override { return c; }
};

// torve impact end to end, parsing included, on the sample family and its proposed copy.
void BM_Impact(benchmark::State& state) {
  const std::vector<std::string> arguments = {"torve",      "impact",
                                              "--dir",      TORVE_SOURCE_DIR "/data",
                                              "--proposed", TORVE_SOURCE_DIR "/data/proposed",
                                              "-j",         std::to_string(state.range(0)),
                                              "-"};
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  NullBuffer sink;
  std::ostream out(&sink);
  std::ostringstream err;
  for (auto _ : state) {
    CustomerMonthsInput rows(kRows);
    std::istream in(&rows);
    const int status =
        cli::RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Impact)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace torve::bench
