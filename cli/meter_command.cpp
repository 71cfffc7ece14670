/*
 * Registers the meter subcommand and runs it: interval data files go in, and determinant rows or
 * the bills made from them come out. AddMeterCommand() binds the options to a shared
 * MeterCommandOptions, which its callback hands to RunMeter() after parsing. RunMeter() settles
 * the options, reads the inputs through ReadInputs() and joins their rows into one CSV text in
 * input order. That text is either the output itself or, when bills are wanted, the in-memory
 * standard input of RunBatch().
 */
#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/batch_run.h"
#include "cli/bill_request.h"
#include "cli/command_line.h"
#include "cli/help_formatter.h"
#include "cli/meter_rows.h"
#include "cli/output_format.h"
#include "cli/output_sink.h"
#include "cli/subcommands.h"
#include "meter/meter_error.h"
#include "meter/meter_reader.h"
#include "platform/visible_text.h"

namespace torve::cli {

namespace {

// Serves twice: as the FILE name for standard input and as the batch input that RunMeter() points
// at its own rows.
constexpr const char* kStandardInput = "-";
// 16 << 20 is 16,777,216 bytes; a periods file of just that size still passes.
constexpr std::size_t kMostPeriodsFileBytes = 16 << 20;

// The initial values are the defaults of the command line, and capture_default_str() shows some of
// them in the help. An empty string means that the option was not given, as does an unset
// pfAllowance.
struct MeterCommandOptions {
  std::vector<std::string> inputs{kStandardInput};
  std::string inputFormat;
  std::string zone;
  std::string periods;
  bool net = false;
  int demandWindow = meter::DEFAULT_DEMAND_WINDOW_MINUTES;
  bool rolling = false;
  std::optional<double> pfAllowance;
  double minCoverage = meter::DEFAULT_MIN_COVERAGE_PERCENT;
  std::string meterName;
  std::string tax;
  std::string rate;
  std::string method;
  BillOptions bill;
  bool billRows = false;
  bool compare = false;
  bool summary = false;
  OutputFormat format = OutputFormat::kCsv;
  std::string output;
  int jobs = 1;
};

// A MeterError as the command line reports it: bad usage, or a data failure.
[[noreturn]] void Rethrow(const meter::MeterError& error) {
  if (error.kind() == meter::MeterError::Kind::kUsage) throw UsageError(error.message());
  throw FailureError(error.message());
}

// Copies the plain settings and resolves those that can fail: the zone by its name and the billing
// cycles from their file. A setting not given leaves the default of MeterOptions in place. This
// runs once, before the inputs are read, so that the reading threads share one finished result.
meter::MeterOptions ResolveMeterOptions(const MeterCommandOptions& options) {
  meter::MeterOptions resolved;
  resolved.inputFormat = options.inputFormat;
  resolved.net = options.net;
  resolved.demandWindowMinutes = options.demandWindow;
  resolved.rolling = options.rolling;
  resolved.pfAllowance = options.pfAllowance;
  resolved.minCoveragePercent = options.minCoverage;
  resolved.meterName = options.meterName;
  try {
    if (!options.zone.empty()) {
      resolved.zone = meter::TimeZone::Named(options.zone);
      resolved.zoneName = options.zone;
    }
    if (!options.periods.empty()) {
      std::ifstream file(options.periods, std::ios::binary);
      // errno is read right after the failed open, before another call can change it.
      if (!file) throw FailureError(options.periods + ": " + std::strerror(errno));
      std::string text;
      text.assign(std::istreambuf_iterator<char>(file), {});
      if (file.bad() || text.size() > kMostPeriodsFileBytes) {
        throw FailureError(options.periods + ": cannot be read as a periods file");
      }
      resolved.cycles = std::make_shared<const meter::BillingCycles>(
          meter::ParseBillingCycles(text, options.periods));
    }
  } catch (const meter::MeterError& error) {
    Rethrow(error);
  }
  return resolved;
}

// One input's rows, or what stopped it.
struct InputResult {
  std::vector<meter::DeterminantRow> rows;
  std::exception_ptr failure;
};

// Keeps an exception in the result instead of letting it out, because one that leaves a thread's
// function ends the program. The other inputs are still read, and RunMeter() raises the failure
// later.
InputResult ReadInput(const std::string& input, const meter::MeterOptions& options,
                      std::istream& standardIn) {
  InputResult result;
  try {
    if (input == kStandardInput) {
      result.rows = meter::ReadMeterData(standardIn, "standard input", options);
    } else {
      std::ifstream file(input, std::ios::binary);
      if (!file) throw FailureError(input + ": " + std::strerror(errno));
      result.rows = meter::ReadMeterData(file, input, options);
    }
  } catch (...) {
    result.failure = std::current_exception();
  }
  return result;
}

// Every input's rows in the order of the inputs, read on up to jobs threads.
std::vector<InputResult> ReadInputs(const MeterCommandOptions& options,
                                    const meter::MeterOptions& resolved, std::istream& standardIn) {
  // Sized before the threads start, so no element moves while they write. Each thread fills just
  // the elements whose index it drew, which needs no lock and keeps the order of the inputs.
  std::vector<InputResult> results(options.inputs.size());
  int jobs = options.jobs;
  // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of 1.
  if (jobs == 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // More threads than inputs would find no work: 8 jobs over 3 files start 3 threads.
  jobs = std::min<int>(jobs, static_cast<int>(options.inputs.size()));
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic increment hands out each index once, so a thread that finishes a short file goes
    // on to the next one left.
    for (std::size_t i = next++; i < results.size(); i = next++) {
      results[i] = ReadInput(options.inputs[i], resolved, standardIn);
    }
  };
  if (jobs <= 1) {
    work();
  } else {
    // The jthreads join as this vector goes out of scope, so results is complete before it is
    // returned. The block around it must stay for that reason.
    std::vector<std::jthread> threads;
    for (int i = 0; i < jobs; ++i) threads.emplace_back(work);
  }
  return results;
}

int RunMeter(const MeterCommandOptions& options, CommandLine& commandLine) {
  const std::size_t standardInputs = static_cast<std::size_t>(
      std::count(options.inputs.begin(), options.inputs.end(), kStandardInput));
  // Also keeps the threads apart: with at most one "-" among the inputs, a single thread reads
  // from standardIn.
  if (standardInputs > 1) throw UsageError("standard input (-) can be read only once");
  // Tested here because 0 itself is excluded, while CLI::Range accepts both of its ends: 0.9 and 1
  // pass, 0 and 1.2 do not.
  if (options.pfAllowance && (*options.pfAllowance <= 0 || *options.pfAllowance > 1)) {
    throw UsageError("--pf-allowance: a power factor above 0 and at most 1 was expected");
  }
  const bool billing = options.billRows || options.compare || options.summary;
  // The bills' request first: a family that cannot be read is found before the data is.
  BatchOptions batch;
  if (billing) {
    batch.bill = options.bill;
    ResolveBillRequest(batch.bill);
  }
  const meter::MeterOptions resolved = ResolveMeterOptions(options);
  std::vector<InputResult> results = ReadInputs(options, resolved, commandLine.in);

  // One header serves all inputs, whose rows are appended below it.
  std::string text = DeterminantCsvHeader();
  const MeterBillCells cells{options.tax, options.rate, options.method};
  std::int64_t refused = 0;
  std::string messages;
  for (const InputResult& result : results) {
    // The first failure in input order is raised, whichever thread met its own first. Nothing has
    // been written by then, so a failed input leaves no partial table. A MeterError is translated
    // by Rethrow(); other exceptions pass as they are.
    if (result.failure) {
      try {
        std::rethrow_exception(result.failure);
      } catch (const meter::MeterError& error) {
        Rethrow(error);
      }
    }
    AppendDeterminantCsv(text, result.rows, cells);
    for (const meter::DeterminantRow& row : result.rows) {
      // A refused row is already in the CSV text; here it is also counted and gets a message. The
      // messages are held back until all inputs have proved readable.
      if (!row.refused) continue;
      ++refused;
      messages += "torve meter: " +
                  VisiblyEscaped(row.input + ": meter " + row.meter + " period " + row.period +
                                 ": " + row.message) +
                  "\n";
    }
  }
  if (!billing) {
    commandLine.err << messages;
    OutputSink sink(options.output, commandLine.out);
    sink.Write(text);
    sink.Finish();
    // Refused rows do not hold back the output; the exit code alone tells the caller of them.
    return refused > 0 ? EXIT_SOME_ROWS_REFUSED : EXIT_DONE;
  }
  // The bills through batch itself, from the very rows `torve meter` writes.
  batch.input = kStandardInput;
  batch.format = options.format;
  batch.compare = options.compare;
  batch.summary = options.summary;
  batch.jobs = options.jobs;
  batch.output = options.output;
  // The text is moved, not copied, and must not be used after this. Since batch.input is "-",
  // RunBatch() reads from the stream of inner, which is rows, while output and errors still go to
  // the caller's streams. Its exit code becomes that of this command.
  std::istringstream rows(std::move(text));
  CommandLine inner{rows, commandLine.out, commandLine.err};
  return RunBatch(batch, inner);
}

}  // namespace

void AddMeterCommand(CLI::App& torve, CommandLine& commandLine) {
  // CLI11 keeps references to these fields and writes to them while parsing, after this function
  // has returned. The callback's copy of the pointer keeps them alive; commandLine is held by
  // reference and must outlive torve.
  auto options = std::make_shared<MeterCommandOptions>();
  CLI::App* command = torve.add_subcommand(
      "meter",
      "Billing determinants per meter and period from interval data (Green Button XML, CSV)");
  command->footer(ExamplesFooter(
      {"torve meter --tz America/Chicago use.csv | torve batch --dir data --summary -",
       "torve meter --dir data --summary --demand-window 30 usage.xml"}));
  // Without a FILE the vector keeps its initial "-", so the command reads standard input.
  command->add_option("FILE", options->inputs, "Interval data files, - for standard input")
      ->capture_default_str();
  command
      ->add_option("--input-format", options->inputFormat,
                   "espi, csv or export (default: told apart by content)")
      ->check(CLI::IsMember(
          {meter::FORMAT_ESPI, meter::FORMAT_GENERIC_CSV, meter::FORMAT_UTILITY_EXPORT}));
  command->add_option("--tz", options->zone,
                      "Local time zone, Area/City (CSV local times; ESPI instead of its own)");
  command->add_option("--periods", options->periods,
                      "Billing cycles: a file of meter-read dates (default: calendar months)");
  command->add_flag("--net", options->net, "Energy net of received (exported) energy");
  command->add_option("--demand-window", options->demandWindow, "Demand window, minutes")
      ->check(CLI::IsMember({5, 15, 30, 60}))
      ->capture_default_str();
  command->add_flag("--rolling", options->rolling,
                    "A window sliding by the interval length, not clock-aligned blocks");
  command->add_option("--pf-allowance", options->pfAllowance,
                      "Power factor allowed before reactive demand is excess (e.g. 0.90)");
  command
      ->add_option("--min-coverage", options->minCoverage,
                   "Percent of a period's intervals needed to bill it")
      ->check(CLI::Range(0.0, 100.0))
      ->capture_default_str();
  command->add_option("--meter", options->meterName,
                      "The meter's name in a utility export (default its account number)");
  command->add_option("--tax", options->tax, "Sales tax percentage of every row (default 0)");
  command->add_option("--rate", options->rate,
                      "small, medium, large or hlf for every row (default the lowest allowed)");
  command->add_option("--method", options->method, "standard or shortcut for every row");
  AddBillOptions(*command, options->bill, BillOptionSet{false, false, false});
  CLI::Option* bill =
      command->add_flag("--bill", options->billRows, "Each row's bill, as torve batch writes it");
  CLI::Option* compare =
      command->add_flag("--compare", options->compare,
                        "Every rate the demand allows per row, as torve batch --compare");
  CLI::Option* summary = command->add_flag("--summary", options->summary,
                                           "One row per meter, as torve batch --summary");
  // Three exclusions cover the three pairs, as CLI11 applies each in both directions. Hence at
  // most one of the flags is set when RunMeter() looks at them.
  bill->excludes(compare)->excludes(summary);
  compare->excludes(summary);
  AddFormatOption(*command, options->format, {OutputFormat::kCsv, OutputFormat::kJsonLines});
  AddOutputOption(*command, options->output);
  command
      ->add_option("-j,--jobs", options->jobs,
                   "Threads over the files (0: one per core); the order stays")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  command->callback([options, &commandLine] {
    commandLine.Run("meter", [&] { return RunMeter(*options, commandLine); });
  });
}

}  // namespace torve::cli
