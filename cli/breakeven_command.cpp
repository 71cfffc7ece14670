/*
 * Looks for the energies at which the cheaper of two rates changes and writes them as text, CSV or
 * JSON. AddBreakEvenCommand ties the options to a shared BreakEvenOptions that CLI11 fills while
 * parsing, and its callback passes them to RunBreakEven. That resolves the bill request, checks
 * the pair, searches and builds the whole output before writing it, so a refused rate leaves no
 * partial result. JSON goes through BreakEvenDocument, which needs only a resolved request, the
 * rate texts and the name its messages begin with.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/bill_request.h"
#include "cli/break_even_output.h"
#include "cli/command_line.h"
#include "cli/csv_writer.h"
#include "cli/help_formatter.h"
#include "cli/output_format.h"
#include "cli/quoted_bill.h"
#include "cli/result_json.h"
#include "cli/subcommands.h"
#include "compare/break_even.h"
#include "compare/comparison_text.h"
#include "engine/rate_method.h"
#include "state/constants.h"

namespace torve::cli {

namespace {

struct BreakEvenOptions {
  BillOptions bill;
  std::vector<std::string> rates;
  OutputFormat format = OutputFormat::kText;
  std::string output;
};

// As PairOf returns it, first is less than second; the default zeros are overwritten there.
struct RatePairRequest {
  std::int16_t first = 0;
  std::int16_t second = 0;
};

// The two rates in order, lower first.
RatePairRequest PairOf(const std::vector<std::string>& texts, std::int32_t billingDemandKw,
                       std::string_view name) {
  const std::string prefix(name);
  // The comma delimiter has split the option by now: "m" arrives as one text and "m,l,s" as three,
  // and both are refused here.
  if (texts.size() != 2) {
    throw UsageError(prefix + ": two rates were expected, as in " + prefix + " m,l");
  }
  RatePairRequest pair{ParseRate(name, texts[0]), ParseRate(name, texts[1])};
  // Compares the parsed numbers, so two spellings of one rate count as the same rate.
  if (pair.first == pair.second) throw UsageError(prefix + ": two different rates were expected");
  // Nothing these two calls return is used: a refusal has to come as an exception.
  ChosenRate(name, pair.first, billingDemandKw);
  ChosenRate(name, pair.second, billingDemandKw);
  // Sorted only after the checks, so rates are checked in the order typed. "l,m" and "m,l" then
  // give the same pair and the same results.
  if (pair.first > pair.second) std::swap(pair.first, pair.second);
  return pair;
}

// The method of a break-even search: the request's, or standard for one that is neither.
std::int16_t SearchMethod(const BillRequest& request) {
  const std::int16_t method = request.settings.calcMethod;
  return method == METHOD_STANDARD || method == METHOD_SHORTCUT ? method : METHOD_STANDARD;
}

std::string Text(const BillRequest& request, const RatePairRequest& pair, std::int16_t method,
                 const std::vector<BreakEvenEnergy>& breakEvens,
                 const std::vector<EqualRange>& equalRanges) {
  const std::int32_t demand = request.inputs.billingDemandKw;
  // Takes the method's name through the rate that is not HLF, because HLF has a method of its own
  // and would not show the one searched.
  std::string text =
      RateName(pair.first) + " against " + RateName(pair.second) + ", " +
      std::string(MethodKey({pair.first == RATE_HLF ? pair.second : pair.first, method})) +
      " method, at " + KwhText(demand) + " kW, up to " + KwhText(MostBreakEvenEnergy(demand)) +
      " kWh (" + std::to_string(HOURS_IN_LONGEST_MONTH) + " h)\n";
  // Equal ranges come before the empty test, so they are still told when no break-even energy was
  // found.
  for (const EqualRange& range : equalRanges)
    text += "The two rates are " + EqualRangeText(range) + ".\n";
  if (breakEvens.empty()) return text + "No break-even energy: the cheaper rate never changes.\n";
  return text + BreakEvenText(breakEvens);
}

// A search that finds nothing gives the column line alone. Equal ranges have no column here; text
// and JSON carry them.
std::string Csv(const std::vector<BreakEvenEnergy>& breakEvens) {
  std::string text = "first_rate,second_rate,method,energy_kwh,hours_use,cheaper_from\n";
  for (const BreakEvenEnergy& breakEven : breakEvens) {
    text += CsvLine()
                .Integer(breakEven.firstRate)
                .Integer(breakEven.secondRate)
                .Text(MethodKey({breakEven.firstRate, breakEven.method}))
                .Integer(breakEven.energyKwh)
                .Number(HoursText(breakEven.hoursUse))
                .Integer(breakEven.cheaperFrom)
                .str();
  }
  return text;
}

int RunBreakEven(const BreakEvenOptions& options, CommandLine& commandLine) {
  const BillRequest request = ResolveBillRequest(options.bill);
  // Notes go out before the pair is checked, so they appear even when the rates are then refused.
  NoteAll(commandLine, request.notes);
  std::string bytes;
  if (options.format == OutputFormat::kJson) {
    // BreakEvenDocument checks the pair and searches by itself, so this branch does neither.
    bytes = DocumentText(BreakEvenDocument(request, options.rates, "--rates"));
  } else {
    const RatePairRequest pair = PairOf(options.rates, request.inputs.billingDemandKw, "--rates");
    const std::int16_t method = SearchMethod(request);
    std::vector<EqualRange> equalRanges;
    const std::vector<BreakEvenEnergy> breakEvens =
        FindBreakEvens(request.family.rates, request.inputs, request.settings, pair.first,
                       pair.second, method, &equalRanges);
    bytes = options.format == OutputFormat::kCsv
                ? Csv(breakEvens)
                : Text(request, pair, method, breakEvens, equalRanges);
  }
  WriteOutput(options.output, bytes, commandLine.out);
  return EXIT_DONE;
}

}  // namespace

Json BreakEvenDocument(const BillRequest& request, const std::vector<std::string>& rates,
                       std::string_view name) {
  const RatePairRequest pair = PairOf(rates, request.inputs.billingDemandKw, name);
  const std::int16_t method = SearchMethod(request);
  std::vector<EqualRange> equalRanges;
  const std::vector<BreakEvenEnergy> breakEvens =
      FindBreakEvens(request.family.rates, request.inputs, request.settings, pair.first,
                     pair.second, method, &equalRanges);
  Json json = RequestJson(request);
  json["rates"] = Json::array({pair.first, pair.second});
  json["method"] = MethodKey({pair.first, method});
  json["most_energy_kwh"] = MostBreakEvenEnergy(request.inputs.billingDemandKw);
  json["break_even"] = BreakEvensJson(breakEvens);
  // The "equal" key is present only when there is a range to list; a reader takes its absence as
  // none.
  if (!equalRanges.empty()) {
    Json equal = Json::array();
    for (const EqualRange& range : equalRanges) {
      equal.push_back({{"from_kwh", range.fromKwh}, {"to_kwh", range.toKwh}});
    }
    json["equal"] = equal;
  }
  return json;
}

void AddBreakEvenCommand(CLI::App& torve, CommandLine& commandLine) {
  // CLI11 keeps references to these fields until it parses, long after this function has returned.
  // The callback's copy of the pointer keeps them alive.
  auto options = std::make_shared<BreakEvenOptions>();
  CLI::App* command = torve.add_subcommand(
      "breakeven", "The energies at which the cheaper of two rates changes, up to " +
                       std::to_string(HOURS_IN_LONGEST_MONTH) + " hours use");
  command->footer(ExamplesFooter({"torve breakeven --dir data --demand 600 --rates m,l"}));
  // No single rate option is offered, since --rates names both; the method option reaches the
  // search through SearchMethod.
  AddBillOptions(*command, options->bill, {.rate = false, .method = true});
  command->add_option("--rates", options->rates, "The two rates, as in --rates m,l")
      ->required()
      ->delimiter(',');
  AddFormatOption(*command, options->format,
                  {OutputFormat::kText, OutputFormat::kJson, OutputFormat::kCsv});
  AddOutputOption(*command, options->output);
  command->callback([options, &commandLine] {
    commandLine.Run("breakeven", [&] { return RunBreakEven(*options, commandLine); });
  });
}

}  // namespace torve::cli
