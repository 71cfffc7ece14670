/*
 * Bills many input rows, block by block on several threads, and writes the results with the
 * refusals and warnings on the error stream. AddBatchCommand sets up the options, RunBatch
 * resolves what the rows have in common, and BatchRun does the work. Process turns a block of
 * records into a BlockResult of text, messages and totals, and a second function given to the
 * pipeline takes these to the sink and the customer summaries. A row's failure travels as a text
 * that says why, empty for success, and ends that row but not the run.
 */
#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "cli/batch_input.h"
#include "cli/batch_rows.h"
#include "cli/batch_run.h"
#include "cli/batch_source.h"
#include "cli/batch_summary.h"
#include "cli/bill_request.h"
#include "cli/command_line.h"
#include "cli/csv_writer.h"
#include "cli/help_formatter.h"
#include "cli/ordered_pipeline.h"
#include "cli/output_format.h"
#include "cli/output_sink.h"
#include "cli/record_reader.h"
#include "cli/subcommands.h"
#include "compare/bill_curve.h"
#include "engine/rate_method.h"
#include "platform/visible_text.h"
#include "screen/shown_number.h"

namespace torve::cli {

namespace {

constexpr int kMostJobs = 1024;

// --delimiter's character; 0 to find it from the header.
char DelimiterOf(const std::string& option) {
  // The option's check admits the word "tab" or a single character, so the first character is the
  // whole delimiter.
  if (option.empty()) return 0;
  return option == "tab" ? '\t' : option.front();
}

// What a block of rows comes to.
struct BlockResult {
  std::string out;
  std::string messages;
  std::int64_t refused = 0;
  // Filled for a summary alone, by billed and refused rows alike.
  std::vector<RowTotals> totals;
};

// The constructor reads batch_ to build summaries_, so batch_ has to stay declared before it. The
// options are held by reference and must outlive the run.
class BatchRun {
 public:
  BatchRun(const BatchOptions& options, BillRequest batch)
      : options_(options),
        batch_(std::move(batch)),
        jsonOut_(options.format == OutputFormat::kJsonLines),
        summaries_(batch_.family.rates.rateScheduleNames) {}

  int Run(CommandLine& commandLine) {
    // An input that cannot be read on is a failure wherever it stops.
    try {
      BatchSource blocks(options_.input, options_.inputFormat, commandLine.in,
                         DelimiterOf(options_.delimiter), options_.blockBytes);
      // Process reads the source through this pointer, so it is set before the pipeline starts. It
      // points at a local of this call and is good no longer than that.
      source_ = &blocks;
      return Run(blocks, commandLine);
    } catch (const InputError& error) {
      throw FailureError(error.what());
    }
  }

 private:
  int Run(BatchSource& blocks, CommandLine& commandLine) {
    // A run that ends before Finish leaves a file named by -o as it was.
    OutputSink sink(options_.output, commandLine.out);
    if (!jsonOut_) {
      if (options_.summary) {
        sink.Write(CustomerSummaries::CsvHeader());
      } else {
        // The header comes with its line end, which is taken off below so that further names can
        // follow on the same line, and put back when it is written.
        std::string header(options_.compare ? BatchCompareCsvHeader() : BatchCsvHeader());
        // The columns passed through, after ours.
        header.pop_back();
        // An input without a CSV layout has no names to pass through, and the header stays as it
        // is.
        if (const CsvLayout* layout = blocks.Layout()) {
          for (const std::string& name : layout->PassedThroughNames())
            header += "," + CsvTextField(name);
        }
        sink.Write(header + "\n");
      }
    }
    std::int64_t refused = 0;
    // Process is const and writes to nothing but its own result, so blocks can be worked on side
    // by side. What the blocks share, namely the sink, the error stream, the refused count and
    // summaries_, is touched in the second function; keep it that way when adding to either.
    OrderedPipeline<BlockResult> pipeline(
        Jobs(), [this](RecordBlock& block, BlockResult& result) { Process(block, result); },
        [&](BlockResult& result) {
          sink.Write(result.out);
          commandLine.err << result.messages;
          refused += result.refused;
          for (const RowTotals& totals : result.totals) {
            // The summaries can still turn down a row that Process has billed. It is then counted
            // and reported here, as Refuse would have done.
            const std::string why = summaries_.Add(totals);
            if (why.empty()) continue;
            ++refused;
            commandLine.err << "torve batch: line " << totals.line << ": " << VisiblyEscaped(why)
                            << "\n";
          }
        });
    pipeline.Run(blocks);
    // The summary can be written only now, when the last block's totals have been added.
    if (options_.summary) {
      std::string out;
      if (jsonOut_) {
        summaries_.AppendJsonLines(out);
      } else {
        summaries_.AppendCsv(out);
      }
      sink.Write(out);
    }
    // Reached with refused rows too: they change the exit code but do not hold back the output.
    sink.Finish();
    return refused > 0 ? EXIT_SOME_ROWS_REFUSED : EXIT_DONE;
  }

  int Jobs() const {
    if (options_.jobs > 0) return options_.jobs;
    const unsigned cores = std::thread::hardware_concurrency();
    // The library may answer 0 when it cannot tell the number of cores; one thread is used then.
    return cores == 0 ? 1 : static_cast<int>(cores);
  }

  // A compared row's bill under one rate and method.
  struct ComparedBill {
    RateMethod rateMethod{};
    BillResult bill;
    std::int64_t cents = 0;
  };

  // Everything one block needs, kept for its rows.
  struct Scratch {
    // One Scratch serves a whole block, so its contents outlast a row: whatever a row reads from
    // it must have been filled for that row.
    BatchSource::RowScratch rowScratch;
    BatchRow row;
    RowInputs taken;
    BillResult bill;
    // CompareRow fills this from the front; entries past its count may still hold an earlier row's
    // bills.
    std::array<ComparedBill, RATE_METHOD_COUNT> compared;
  };

  // Takes each record through reading, input checks and billing. Every step runs only while why is
  // empty, so the first reason found is the one reported, and Refuse is called at most once for a
  // row.
  void Process(RecordBlock& block, BlockResult& result) const {
    result.out.clear();
    result.messages.clear();
    result.refused = 0;
    result.totals.clear();
    Scratch scratch;
    for (const RecordBlock::Record& record : block.records) {
      BatchRow& row = scratch.row;
      std::string why = source_->TakeRow(block, record, scratch.rowScratch, row);
      // A blank row leaves no trace: no output, no message and no refusal.
      if (why.empty() && row.blank) continue;
      if (why.empty()) why = TakeRowInputs(batch_, row, scratch.taken, options_.strict);
      // A summary has no row to carry a warning: it goes with the messages.
      if (why.empty() && options_.summary && !scratch.taken.warning.empty()) {
        result.messages += "torve batch: line " + std::to_string(row.line) +
                           ": warning: " + VisiblyEscaped(scratch.taken.warning) + "\n";
      }
      if (why.empty()) {
        if (options_.summary) {
          why = TotalRow(scratch, result);
        } else if (options_.compare) {
          why = CompareRow(scratch, result);
        } else {
          why = QuoteRow(scratch, result);
        }
      }
      if (!why.empty()) Refuse(row, why, result);
    }
  }

  // A null compared means a plain quote; CompareRow passes the choice that goes with the bill.
  void AppendRow(const BatchRow& row, const RowInputs& taken, const BillResult& bill,
                 const ComparedChoice* compared, BlockResult& result) const {
    if (jsonOut_) {
      AppendBatchJsonRow(result.out, batch_, row, taken.inputs, taken.settings, bill, taken.warning,
                         compared);
    } else {
      AppendBatchCsvRow(result.out, batch_, row, taken.inputs, taken.settings, bill, taken.warning,
                        compared);
    }
  }

  std::string QuoteRow(Scratch& scratch, BlockResult& result) const {
    RowInputs& taken = scratch.taken;
    std::string why =
        BillRow(batch_, taken, taken.inputs.selectedRate, taken.settings.calcMethod, scratch.bill);
    if (why.empty()) AppendRow(scratch.row, taken, scratch.bill, nullptr, result);
    return why;
  }

  // Every rate the demand allows, under each method, each against the cheapest.
  std::string CompareRow(Scratch& scratch, BlockResult& result) const {
    RowInputs& taken = scratch.taken;
    std::size_t count = 0;
    Cheapest cheapest;
    for (const RateMethod& rateMethod : AllowedRateMethods(taken.inputs.billingDemandKw)) {
      ComparedBill& compared = scratch.compared[count++];
      compared.rateMethod = rateMethod;
      std::string why = BillRow(batch_, taken, rateMethod.rate, rateMethod.method, compared.bill);
      if (!why.empty()) return why;
      // Cheapest and saving are worked out from the shown cents, so a saving is the exact
      // difference of two such amounts.
      compared.cents = ShownCents(compared.bill.payableTotal);
      cheapest.Offer(rateMethod, compared.cents);
    }
    ComparedChoice choice;
    choice.bestRate = cheapest.Choice().rate;
    choice.bestMethod = cheapest.Choice().method;
    choice.bestCents = cheapest.Cents();
    for (std::size_t i = 0; i < count; ++i) {
      const ComparedBill& compared = scratch.compared[i];
      // Matched by rate and method, not by amount: another bill of the same cents has a saving of
      // 0 but is not marked.
      choice.cheapest = compared.rateMethod == cheapest.Choice();
      choice.savingCents = compared.cents - choice.bestCents;
      // The row's inputs under this rate and method, as BillRow left them for its bill.
      taken.inputs.selectedRate = compared.rateMethod.rate;
      taken.settings.calcMethod = compared.rateMethod.method;
      AppendRow(scratch.row, taken, compared.bill, &choice, result);
    }
    return {};
  }

  // Bills the row under its own rate and method, then under each one its demand allows. The totals
  // are handed over only when every bill has succeeded; otherwise Process calls Refuse, which adds
  // totals of its own for the row.
  std::string TotalRow(Scratch& scratch, BlockResult& result) const {
    RowInputs& taken = scratch.taken;
    RowTotals totals;
    totals.line = scratch.row.line;
    totals.customer = scratch.row.cells[COLUMN_CUSTOMER];
    std::string why =
        BillRow(batch_, taken, taken.inputs.selectedRate, taken.settings.calcMethod, scratch.bill);
    if (!why.empty()) return why;
    // Taken before the loop, which reuses scratch.bill for the other rates.
    totals.namedCents = ShownCents(scratch.bill.payableTotal);
    for (const RateMethod& rateMethod : AllowedRateMethods(taken.inputs.billingDemandKw)) {
      why = BillRow(batch_, taken, rateMethod.rate, rateMethod.method, scratch.bill);
      if (!why.empty()) return why;
      // The slot depends on the rate and method, not on the place in the list, so the same slot
      // means the same choice for customers whose demands allow different rates.
      const std::size_t i = RateMethodIndex(rateMethod);
      totals.allowed[i] = true;
      totals.cents[i] = ShownCents(scratch.bill.payableTotal);
    }
    result.totals.push_back(std::move(totals));
    return {};
  }

  // Counts and reports the refusal, then leaves it in the results too, so that the output has
  // something for the row: a refused row in the chosen format or, in a summary, totals that carry
  // the reason.
  void Refuse(const BatchRow& row, const std::string& why, BlockResult& result) const {
    ++result.refused;
    result.messages +=
        "torve batch: line " + std::to_string(row.line) + ": " + VisiblyEscaped(why) + "\n";
    if (options_.summary) {
      RowTotals totals;
      totals.line = row.line;
      // The cells are there for a refused row as well, since the readers fill them before they
      // report a problem.
      totals.customer = row.cells[COLUMN_CUSTOMER];
      totals.refusal = why;
      result.totals.push_back(std::move(totals));
    } else if (jsonOut_) {
      AppendRefusedJsonRow(result.out, row, why);
    } else {
      AppendRefusedCsvRow(result.out, row, why, options_.compare);
    }
  }

  const BatchOptions& options_;
  const BillRequest batch_;
  const bool jsonOut_;
  const BatchSource* source_ = nullptr;
  CustomerSummaries summaries_;
};

// -j: 0 (one thread per core) to kMostJobs.
CLI::Validator JobsInRange() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Text that is no number leaves this at -1, outside the range. The whole text must be used
        // up, so "8x" is refused like "-1" and "1025".
        int jobs = -1;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, jobs);
        if (error == std::errc() && stop == end && jobs >= 0 && jobs <= kMostJobs) return {};
        return "a number of threads from 0 to " + std::to_string(kMostJobs) +
               " was expected (0: one per core), found '" + text + "'";
      },
      "0.." + std::to_string(kMostJobs));
}

}  // namespace

int RunBatch(const BatchOptions& options, CommandLine& commandLine) {
  BatchRun run(options, ResolveBillRequest(options.bill));
  return run.Run(commandLine);
}

int RunBatch(const BatchOptions& options, const BillFamily& family, CommandLine& commandLine) {
  BatchRun run(options, ResolveBillRequest(options.bill, family, BillOptionNames{}));
  return run.Run(commandLine);
}

void AddBatchCommand(CLI::App& torve, CommandLine& commandLine) {
  // Shared with the callback below, because parsing writes into these options after this function
  // has returned. The command line is captured by reference and must live until the callback has
  // run.
  auto options = std::make_shared<BatchOptions>();
  CLI::App* batch = torve.add_subcommand(
      "batch", "Many bills from CSV or JSON Lines rows, one result row per input row");
  batch->footer(ExamplesFooter({"torve batch --dir data bills.csv",
                                "torve batch --dir data --summary --compare - < bills.csv"}));
  batch->add_option("FILE", options->input, "Input rows, - for standard input")
      ->capture_default_str();
  AddBillOptions(*batch, options->bill, BillOptionSet{false, false, false});
  AddFormatOption(*batch, options->format, {OutputFormat::kCsv, OutputFormat::kJsonLines});
  AddFormatOption(*batch, "--input-format", options->inputFormat,
                  {OutputFormat::kCsv, OutputFormat::kJsonLines},
                  "Input format (default jsonl for a FILE ending in .jsonl or .ndjson, else csv)");
  CLI::Option* compare = batch->add_flag(
      "--compare", options->compare,
      "Every rate the demand allows under each method, per row, with the cheapest and the saving");
  batch
      ->add_flag("--summary", options->summary,
                 "One row per customer: totals under each rate and method, the best, the saving")
      ->excludes(compare);
  AddOutputOption(*batch, options->output);
  batch
      ->add_option("--delimiter", options->delimiter,
                   "CSV delimiter: , ; or tab (default: found from the header line)")
      ->check(CLI::IsMember({",", ";", "tab", "\t"}));
  batch->add_flag("--strict", options->strict,
                  "Refuse rows with a fraction of a whole kW or kWh, or a tax over 100 % or "
                  "written with an exponent, instead of billing them with a warning");
  // The default shown to the user is the value BatchOptions starts with; a 0 is turned into a
  // number of threads by Jobs.
  batch->add_option("-j,--jobs", options->jobs, "Threads (0: one per core); the order stays")
      ->check(JobsInRange())
      ->capture_default_str();
  batch->callback([options, &commandLine] {
    commandLine.Run("batch", [&] { return RunBatch(*options, commandLine); });
  });
}

}  // namespace torve::cli
