/*
 * Bills each input row under the current and a proposed rate family and reports what the change
 * does to the customers. AddImpactCommand declares the options; RunImpact checks them, resolves
 * both families and starts an ImpactRun. Its pipeline passes blocks of rows to Process, which sums
 * cents over runs of one customer's rows, and a second callback adds those runs to the ledger.
 * Once the pipeline has ended, Run builds the report from the ledger and writes it. A row that
 * cannot be billed is reported and counted, and the others go on.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "analysis/change_distribution.h"
#include "analysis/impact_ledger.h"
#include "analysis/typical_bills.h"
#include "cli/analysis_pictures.h"
#include "cli/batch_rows.h"
#include "cli/batch_source.h"
#include "cli/bill_request.h"
#include "cli/command_line.h"
#include "cli/help_formatter.h"
#include "cli/impact_report.h"
#include "cli/ordered_pipeline.h"
#include "cli/output_format.h"
#include "cli/result_json.h"
#include "cli/subcommands.h"
#include "compare/bill_curve.h"
#include "engine/rate_method.h"
#include "platform/dos_files.h"
#include "platform/runtime_error.h"
#include "platform/visible_text.h"
#include "rates/family_check.h"
#include "screen/shown_number.h"
#include "state/constants.h"
#include "ui/worksheet_layout.h"

namespace torve::cli {

namespace {

struct ImpactOptions {
  BillOptions bill;
  std::string proposedDir;
  std::string input = BatchSource::kStandardInput;
  std::optional<OutputFormat> inputFormat;
  OutputFormat format = OutputFormat::kText;
  PictureOptions picture;
  std::string output;
  std::string customersFile;
  bool best = false;
  std::vector<double> buckets{DEFAULT_CHANGE_BUCKETS.begin(), DEFAULT_CHANGE_BUCKETS.end()};
  double threshold = DEFAULT_CHANGE_THRESHOLD;
  bool typical = false;
  std::vector<std::int32_t> typicalDemands{TYPICAL_DEMANDS_KW.begin(), TYPICAL_DEMANDS_KW.end()};
  std::vector<std::int32_t> typicalHours{TYPICAL_HOURS_USES.begin(), TYPICAL_HOURS_USES.end()};
  int jobs = 1;
};

// What a block of rows comes to: its runs of one customer's rows.
struct ImpactBlock {
  // Kept from block to block for their storage; only the first used entries belong to the present
  // one.
  std::vector<CustomerMonths> months;
  std::size_t used = 0;
  std::string messages;
  std::int64_t rows = 0;
  std::int64_t refused = 0;
};

// The proposed family's problems as `torve check` reports them; raises
// FailureError naming how many there are.
void CheckProposedFamily(const std::string& dir, const std::string& family,
                         CommandLine& commandLine) {
  // The error_code form answers false for a path that cannot be examined instead of throwing, so
  // such a path gets the same message.
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) throw FailureError(dir + " is not a directory");
  std::size_t problems = 0;
  for (const FamilyCheck& check : CheckRateFamilies(DosFileSystem(dir))) {
    if (!family.empty()) {
      // With a family named, only its catalogue counts: family "a" makes FILA.DAT, compared in
      // capitals on both sides. Without one, the problems of each checked family count.
      std::string upper = check.catalogue;
      std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
      std::string wanted = "FIL" + family + ".DAT";
      std::transform(wanted.begin(), wanted.end(), wanted.begin(), ::toupper);
      if (upper != wanted) continue;
    }
    for (const FamilyProblem& problem : check.problems) {
      // Printed before the throw, so the user sees the whole list and not just the number.
      commandLine.err << VisiblyEscaped(ProblemText(problem)) << "\n";
      ++problems;
    }
  }
  if (problems > 0) {
    throw FailureError("the proposed family in " + dir + " has " + std::to_string(problems) +
                       (problems == 1 ? " problem" : " problems"));
  }
}

class ImpactRun {
 public:
  // The options are kept by reference and must outlive the run; both requests are moved in.
  ImpactRun(const ImpactOptions& options, BillRequest current, BillRequest proposed)
      : options_(options),
        current_(std::move(current)),
        proposed_(std::move(proposed)),
        ledger_(options.best) {}

  int Run(CommandLine& commandLine) {
    BatchSource source(options_.input, options_.inputFormat, commandLine.in);
    // Process reads through this pointer, so it is set before the pipeline starts. It points at a
    // local of Run and is of no use afterwards.
    source_ = &source;
    std::int64_t rows = 0;
    std::int64_t refused = 0;
    // The first callback changes nothing but its two arguments; the counts, the error output and
    // the ledger change in the second.
    OrderedPipeline<ImpactBlock> pipeline(
        Jobs(), [this](RecordBlock& block, ImpactBlock& result) { Process(block, result); },
        [&](ImpactBlock& result) {
          commandLine.err << result.messages;
          rows += result.rows;
          refused += result.refused;
          // Stops at used, since entries beyond it may be left from an earlier block.
          for (std::size_t i = 0; i < result.used; ++i) ledger_.Add(result.months[i]);
        });
    try {
      pipeline.Run(source);
    } catch (const InputError& error) {
      throw FailureError(error.what());
    }

    ImpactReport report;
    report.proposedDir = options_.proposedDir;
    report.cheapest = options_.best;
    report.rows = rows;
    report.refusedRows = refused;
    // Points into ledger_, so the report must not outlive this object.
    report.customers = &ledger_.Customers();
    report.distribution =
        DistributeChanges(*report.customers, options_.buckets, options_.threshold);
    report.revenue = ledger_.RevenueByRate();
    if (options_.typical) {
      report.typical =
          TypicalBills(current_.family.rates, current_.settings, proposed_.family.rates,
                       proposed_.settings, options_.typicalDemands, options_.typicalHours);
    }
    if (!options_.customersFile.empty()) {
      WriteOutput(options_.customersFile, CustomersCsv(report), commandLine.out);
    }
    std::string bytes;
    if (std::optional<std::string> picture =
            ImpactPicture(current_, report, options_.format, options_.picture)) {
      bytes = std::move(*picture);
    } else {
      switch (options_.format) {
        case OutputFormat::kJson:
          bytes = DocumentText(ImpactJson(current_, report));
          break;
        case OutputFormat::kCsv:
          bytes = ImpactCsv(report);
          break;
        default:
          bytes = ImpactText(current_, report);
          break;
      }
    }
    WriteOutput(options_.output, bytes, commandLine.out);
    // Refused rows do not stop the report; they show in the exit code once it is written.
    return refused > 0 ? EXIT_SOME_ROWS_REFUSED : EXIT_DONE;
  }

 private:
  int Jobs() const {
    if (options_.jobs > 0) return options_.jobs;
    // The library may answer 0 when the number of cores is not known; one thread then does the
    // work.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
  }

  struct Scratch {
    BatchSource::RowScratch rowScratch;
    BatchRow row;
    RowInputs taken;
    BillResult bill;
  };

  // The run of months the row belongs to: the last one when it is the same customer's.
  CustomerMonths& MonthsOf(std::string_view customer, ImpactBlock& result) const {
    // Only the last entry is compared, so rows of customers A, A, B, A give three entries, and the
    // ledger receives A twice.
    if (result.used > 0 && result.months[result.used - 1].customer == customer) {
      return result.months[result.used - 1];
    }
    // A reused entry still holds an older block's sums, so they are all set again below; a new sum
    // needs its reset there too.
    if (result.used == result.months.size()) result.months.emplace_back();
    CustomerMonths& months = result.months[result.used++];
    months.customer.assign(customer);
    months.rows = 0;
    months.byRate = {};
    months.choiceCurrentCents = {};
    months.choiceProposedCents = {};
    // All bits set, the neutral start for the AND in CheapestRow.
    months.allowedChoices = ~0U;
    months.rowCheapestCurrentCents = 0;
    months.rowCheapestProposedCents = 0;
    return months;
  }

  // The row's total under one family at a rate, under the row's method.
  std::string OwnCentsAt(const BillRequest& family, std::int16_t rate, Scratch& scratch,
                         std::int64_t& cents) const {
    RowInputs& taken = scratch.taken;
    // One set of row inputs serves both families, so the family's own fuel rate is put in before
    // each bill.
    taken.settings.fcrRate = family.settings.fcrRate;
    const std::string why = BillRow(family, taken, rate, taken.settings.calcMethod, scratch.bill);
    // Sums are kept in whole cents, so adding many rows gathers no floating-point error. On a
    // refusal cents is left as it was.
    if (why.empty()) cents = ShownCents(scratch.bill.payableTotal);
    return why;
  }

  // Bills the row at its own rate under both families. Both bills are made before MonthsOf is
  // called, so a refused row adds nothing, not even an empty run.
  std::string OwnRow(Scratch& scratch, ImpactBlock& result) const {
    std::int64_t current = 0;
    std::int64_t proposed = 0;
    const std::int16_t rate = scratch.taken.inputs.selectedRate;
    std::string why = OwnCentsAt(current_, rate, scratch, current);
    if (why.empty()) why = OwnCentsAt(proposed_, rate, scratch, proposed);
    if (!why.empty()) return why;
    CustomerMonths& months = MonthsOf(scratch.row.cells[COLUMN_CUSTOMER], result);
    ++months.rows;
    RateSums& sums = months.byRate[static_cast<std::size_t>(rate)];
    ++sums.rows;
    sums.currentCents += current;
    sums.proposedCents += proposed;
    return {};
  }

  // Every choice the row's demand allows, under both families.
  std::string CheapestRow(Scratch& scratch, ImpactBlock& result) const {
    RowInputs& taken = scratch.taken;
    const std::int16_t ownRate = taken.inputs.selectedRate;
    const std::span<const RateMethod> allowed = AllowedRateMethods(taken.inputs.billingDemandKw);
    std::array<std::int64_t, RATE_METHOD_COUNT> current{};
    std::array<std::int64_t, RATE_METHOD_COUNT> proposed{};
    Cheapest currentCheapest;
    Cheapest proposedCheapest;
    std::uint32_t allowedChoices = 0;
    // Saved before the loop, which overwrites the method in taken for each choice.
    const std::int16_t method = taken.settings.calcMethod;
    for (const RateMethod choice : allowed) {
      const std::size_t i = RateMethodIndex(choice);
      // Rate 4 keeps the row's method, as the worksheet does.
      taken.settings.calcMethod = choice.rate == RATE_HLF ? method : choice.method;
      std::string why = OwnCentsAt(current_, choice.rate, scratch, current[i]);
      if (why.empty()) why = OwnCentsAt(proposed_, choice.rate, scratch, proposed[i]);
      // One choice that cannot be billed refuses the whole row, before anything is added to the
      // customer.
      if (!why.empty()) return why;
      currentCheapest.Offer(choice, current[i]);
      proposedCheapest.Offer(choice, proposed[i]);
      // Bit i stands for the choice with index i, so RATE_METHOD_COUNT must not pass 32.
      allowedChoices |= 1U << i;
    }
    CustomerMonths& months = MonthsOf(scratch.row.cells[COLUMN_CUSTOMER], result);
    ++months.rows;
    for (std::size_t i = 0; i < RATE_METHOD_COUNT; ++i) {
      // A choice this row does not allow adds 0, so its sum may lack months; the mask below tells
      // which sums are complete.
      months.choiceCurrentCents[i] += current[i];
      months.choiceProposedCents[i] += proposed[i];
    }
    // A choice stays only while each row of the run allows it: masks 0111 and 0011 leave 0011.
    months.allowedChoices &= allowedChoices;
    // Sums the cheapest choice of each row by itself, which may change from row to row, unlike the
    // sums per choice above.
    months.rowCheapestCurrentCents += currentCheapest.Cents();
    months.rowCheapestProposedCents += proposedCheapest.Cents();
    // Only the row count goes by the row's own rate here; the cents in byRate stay 0.
    ++months.byRate[static_cast<std::size_t>(ownRate)].rows;
    return {};
  }

  // Reads, bills and adds up the rows of one block. The result may have served an earlier block,
  // so its counts and messages are cleared first, while months keeps its storage.
  void Process(RecordBlock& block, ImpactBlock& result) const {
    result.used = 0;
    result.messages.clear();
    result.rows = 0;
    result.refused = 0;
    Scratch scratch;
    for (const RecordBlock::Record& record : block.records) {
      ++result.rows;
      std::string why = source_->TakeRow(block, record, scratch.rowScratch, scratch.row);
      // Each step runs only if the one before left why empty, so the first reason is the one
      // reported.
      if (why.empty()) why = TakeRowInputs(current_, scratch.row, scratch.taken);
      if (why.empty()) why = options_.best ? CheapestRow(scratch, result) : OwnRow(scratch, result);
      if (!why.empty()) {
        --result.rows;
        ++result.refused;
        result.messages += "torve impact: line " + std::to_string(scratch.row.line) + ": " +
                           VisiblyEscaped(why) + "\n";
      }
    }
  }

  const ImpactOptions& options_;
  const BillRequest current_;
  const BillRequest proposed_;
  ImpactLedger ledger_;
  const BatchSource* source_ = nullptr;
};

void CheckOptions(const ImpactOptions& options) {
  // A sorted list may still hold equal neighbours, which adjacent_find looks for: -5,0,0,5 is
  // sorted but refused.
  if (!std::is_sorted(options.buckets.begin(), options.buckets.end()) ||
      std::adjacent_find(options.buckets.begin(), options.buckets.end()) != options.buckets.end()) {
    throw UsageError("--buckets: the edges must rise from left to right");
  }
  const std::int32_t mostDemand = LargestWholeNumberOf(FIELD_BILLING_DEMAND);
  for (const std::int32_t demand : options.typicalDemands) {
    if (demand < 1 || demand > mostDemand) {
      throw UsageError("--typical-demands: " + std::to_string(demand) +
                       " kW is not a billing demand from 1 to " + std::to_string(mostDemand));
    }
  }
  for (const std::int32_t hours : options.typicalHours) {
    if (hours < 0 || hours > HOURS_IN_LONGEST_MONTH) {
      throw UsageError("--typical-hours: " + std::to_string(hours) +
                       " is not an hours use from 0 to " + std::to_string(HOURS_IN_LONGEST_MONTH));
    }
  }
}

int RunImpact(const ImpactOptions& options, CommandLine& commandLine) {
  CheckOptions(options);
  BillRequest current = ResolveBillRequest(options.bill);
  CheckProposedFamily(options.proposedDir, options.bill.family, commandLine);
  // The same bill options with only the directory changed, so a family or fuel rate given on the
  // command line goes to both sides.
  BillOptions proposedOptions = options.bill;
  proposedOptions.dir = options.proposedDir;
  BillRequest proposed = ResolveBillRequest(proposedOptions);
  // Each row keeps the method it names, or the current directory's default.
  proposed.settings.calcMethod = current.settings.calcMethod;
  // With no fuel rate on the command line, the proposed bills use the one that comes with the
  // proposed family.
  if (options.bill.fuelRate.empty()) proposed.settings.fcrRate = proposed.family.fcrRate;
  ImpactRun run(options, std::move(current), std::move(proposed));
  return run.Run(commandLine);
}

}  // namespace

void AddImpactCommand(CLI::App& torve, CommandLine& commandLine) {
  // Shared with the callback, because parsing fills the options after this function has returned.
  auto options = std::make_shared<ImpactOptions>();
  CLI::App* impact = torve.add_subcommand(
      "impact",
      "What a proposed rate family does to every customer of batch input rows: totals per "
      "customer, the distribution of the change, revenue by rate, typical bills");
  impact->footer(ExamplesFooter(
      {"torve impact --dir data --proposed data/proposed data/proposed/customers.csv",
       "torve impact --dir data --proposed data/proposed --best --format json rows.csv"}));
  impact->add_option("FILE", options->input, "Input rows as batch takes them, - for standard input")
      ->capture_default_str();
  impact->add_option("--proposed", options->proposedDir, "Directory of the proposed family's files")
      ->required();
  AddBillOptions(*impact, options->bill, BillOptionSet{false, false, false});
  AddFormatOption(*impact, "--input-format", options->inputFormat,
                  {OutputFormat::kCsv, OutputFormat::kJsonLines},
                  "Input format (default jsonl for a FILE ending in .jsonl or .ndjson, else csv)");
  AddFormatOption(*impact, options->format,
                  {OutputFormat::kText, OutputFormat::kJson, OutputFormat::kCsv, OutputFormat::kSvg,
                   OutputFormat::kPng, OutputFormat::kPdf});
  AddPictureOptions(*impact, options->picture);
  AddOutputOption(*impact, options->output);
  impact->add_flag("--best", options->best,
                   "Each customer at its cheapest rate and method under each family");
  impact->add_option("--customers", options->customersFile,
                     "Write each customer's totals and change to FILE as CSV");
  // The delimiter lets one argument hold the whole list: -5,0,5 gives three edges.
  impact
      ->add_option("--buckets", options->buckets,
                   "Edges of the histogram of percent change, rising (default -10,-5,0,5,10,20)")
      ->delimiter(',');
  impact->add_option("--threshold", options->threshold,
                     "Count the customers whose bill rises by more than this percent (default 10)");
  impact->add_flag("--typical", options->typical,
                   "Typical bills per rate over billing demands and hours uses");
  impact
      ->add_option("--typical-demands", options->typicalDemands,
                   "Billing demands of the typical bills, kW")
      ->delimiter(',');
  impact->add_option("--typical-hours", options->typicalHours, "Hours uses of the typical bills")
      ->delimiter(',');
  // Negative counts are refused while parsing, so 0 is the one special case left for Jobs.
  impact->add_option("-j,--jobs", options->jobs, "Threads (0: one per core)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  impact->callback([options, &commandLine] {
    commandLine.Run("impact", [&] { return RunImpact(*options, commandLine); });
  });
}

}  // namespace torve::cli
