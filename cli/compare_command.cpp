/*
 * Compares the bills of one request under the family's rates and methods, as a list or as a map of
 * the cheapest choice. RunCompare resolves the request once, then takes the map path or the list
 * path. For the list, EveryChoice turns the comparison into Choice values that the text, CSV and
 * JSON writers share, so the formats agree on refusals and on the cheapest one. CompareDocument
 * and CompareMapDocument build the JSON from a resolved request alone, without any command-line
 * options.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "billing/panel_texts.h"
#include "cli/bill_request.h"
#include "cli/break_even_output.h"
#include "cli/csv_writer.h"
#include "cli/help_formatter.h"
#include "cli/output_format.h"
#include "cli/quoted_bill.h"
#include "cli/result_json.h"
#include "cli/subcommands.h"
#include "compare/bill_curve.h"
#include "compare/break_even.h"
#include "compare/cheapest_map.h"
#include "compare/rate_comparison.h"
#include "engine/rate_method.h"
#include "screen/picture_format.h"
#include "state/constants.h"

namespace torve::cli {

namespace {

// The order of these nine columns is the order in which CompareCsv adds its fields; change both
// together.
constexpr std::string_view kCsvColumns =
    "rate,rate_name,method,eligible,reason,total,minimum_bill,average_cost_cents_per_kwh,"
    "cheapest\n";
constexpr std::string_view kTotalPicture = NumberField(AMOUNT_PICTURE);

struct CompareOptions {
  BillOptions bill;
  OutputFormat format = OutputFormat::kText;
  std::string output;
  bool map = false;
};

// Every pair's break-even energies, in pair order.
std::vector<BreakEvenEnergy> EveryBreakEven(const RateComparison& comparison) {
  // The pairs can be joined into one list without loss because each break-even carries its own two
  // rates and method.
  std::vector<BreakEvenEnergy> all;
  for (const RatePair& pair : comparison.pairs) {
    all.insert(all.end(), pair.breakEvens.begin(), pair.breakEvens.end());
  }
  return all;
}

// The break-even energies of pairs with this rate under this method (HLF
// under either method).
std::vector<BreakEvenEnergy> BreakEvensOf(std::int16_t rate, std::int16_t method,
                                          const std::vector<BreakEvenEnergy>& all) {
  std::vector<BreakEvenEnergy> found;
  for (const BreakEvenEnergy& breakEven : all) {
    // An energy concerns both rates of its pair: one for Medium against Large under standard is
    // found for Medium standard and for Large standard, but not for their shortcut choices.
    const bool inPair = breakEven.firstRate == rate || breakEven.secondRate == rate;
    // The method recorded belongs to the other rate of a pair with HLF, so it cannot be matched
    // against HLF's own; HLF takes them all.
    if (inPair && (rate == RATE_HLF || breakEven.method == method)) found.push_back(breakEven);
  }
  return found;
}

// One rate under one method (HLF under its own).
struct Choice {
  std::int16_t rate = RATE_SMALL;
  std::int16_t method = METHOD_STANDARD;
  std::string refusal;  // empty when the demand allows the rate
  BillResult bill;
  bool cheapest = false;
};

// The comparison's options, each with why the demand does not allow it.
std::vector<Choice> EveryChoice(const RateComparison& comparison) {
  std::vector<Choice> choices;
  for (std::size_t i = 0; i < comparison.options.size(); ++i) {
    const RateOption& option = comparison.options[i];
    Choice choice;
    choice.rate = option.rate;
    choice.method = option.method;
    // Exactly one of bill and refusal is filled in. The writers take an empty refusal to mean that
    // the rate is allowed, so the text has to be non-empty for a refused rate, and the bill of a
    // refused choice holds only defaults.
    if (option.eligible) {
      choice.bill = option.bill;
    } else {
      choice.refusal = RateRefusal(option.rate, comparison.billingDemandKw);
    }
    // cheapest is a position in options, not a rate number, so the choices must keep that order. A
    // value outside the list, such as -1, flags none.
    choice.cheapest = static_cast<int>(i) == comparison.cheapest;
    choices.push_back(choice);
  }
  return choices;
}

// Each choice has the same keys whether allowed or not: what a refused rate cannot have is null,
// so a reader need not test for missing keys.
Json CompareJson(const BillRequest& request, const std::vector<Choice>& choices,
                 const std::vector<BreakEvenEnergy>& breakEvens) {
  Json list = Json::array();
  for (const Choice& choice : choices) {
    const bool eligible = choice.refusal.empty();
    Json item;
    item["rate"] = choice.rate;
    item["rate_name"] = RateScheduleName(request, choice.rate);
    item["method"] = MethodKey({choice.rate, choice.method});
    item["eligible"] = eligible;
    item["reason"] = eligible ? Json() : Json(choice.refusal);
    item["total"] = eligible ? MoneyJson(choice.bill.payableTotal) : Json();
    item["minimum_bill"] = eligible ? Json(choice.bill.minimumBill) : Json();
    // Null for an allowed rate too when the bill has no average cost to show.
    item["average_cost_cents_per_kwh"] =
        eligible && choice.bill.averageCostShown
            ? ShownJson(choice.bill.averageCostCents, AVERAGE_COST_DECIMALS)
            : Json();
    item["cheapest"] = choice.cheapest;
    // Null only for a refused rate; an allowed one goes through BreakEvensJson even when no energy
    // concerns it.
    item["break_even"] =
        eligible ? BreakEvensJson(BreakEvensOf(choice.rate, choice.method, breakEvens)) : Json();
    list.push_back(item);
  }
  Json json = RequestJson(request);
  json["choices"] = list;
  // The full list again, beside the share each choice carries, so one energy can appear in several
  // places of the document.
  json["break_even"] = BreakEvensJson(breakEvens);
  return json;
}

std::string CompareCsv(const BillRequest& request, const std::vector<Choice>& choices) {
  std::string text(kCsvColumns);
  for (const Choice& choice : choices) {
    const bool eligible = choice.refusal.empty();
    CsvLine line;
    line.Integer(choice.rate)
        .Text(RateScheduleName(request, choice.rate))
        .Text(MethodKey({choice.rate, choice.method}))
        .Flag(eligible)
        .Text(choice.refusal);
    if (eligible) {
      line.Shown(choice.bill.payableTotal, MONEY_DECIMALS).Flag(choice.bill.minimumBill);
      if (choice.bill.averageCostShown) {
        line.Shown(choice.bill.averageCostCents, AVERAGE_COST_DECIMALS);
      } else {
        // Keeps the column in place when there is no average cost; without it the cheapest flag
        // would move one column left.
        line.Empty();
      }
    } else {
      // Three empty fields stand for the total, the minimum bill and the average cost, so a
      // refused row has nine fields like the others.
      line.Empty().Empty().Empty();
    }
    text += line.Flag(choice.cheapest).str();
  }
  return text;
}

std::string CompareText(const BillRequest& request, const std::vector<Choice>& choices,
                        const std::vector<BreakEvenEnergy>& breakEvens) {
  std::string text = "Rate          Method      Total Bill\n";
  for (const Choice& choice : choices) {
    std::string row = RateScheduleName(request, choice.rate);
    // resize cuts as well as pads: a name of 16 characters loses its last two, and the columns
    // stay in line.
    row.resize(14, ' ');
    std::string method(MethodKey({choice.rate, choice.method}));
    method.resize(8, ' ');
    row += method;
    if (choice.refusal.empty()) {
      row += FormatWithPicture(kTotalPicture, choice.bill.payableTotal);
      if (choice.bill.minimumBill) row += "  minimum bill";
      if (choice.cheapest) row += "  cheapest";
    } else {
      row += "  not allowed: " + choice.refusal;
    }
    text += row + "\n";
  }
  // Names the limit of the search, since finding none says nothing about energies beyond it.
  if (breakEvens.empty()) {
    return text + "\nBreak-even energies: none up to " + std::to_string(HOURS_IN_LONGEST_MONTH) +
           " hours use\n";
  }
  return text + "\nBreak-even energies:\n" + BreakEvenText(breakEvens);
}

int RunCompare(const CompareOptions& options, CommandLine& commandLine) {
  const BillRequest request = ResolveBillRequest(options.bill);
  NoteAll(commandLine, request.notes);
  std::string bytes;
  // The map replaces the list altogether, so this path returns before any comparison is made.
  if (options.map) {
    if (options.format == OutputFormat::kJson) {
      bytes = DocumentText(CompareMapDocument(request));
    } else {
      const CheapestMap map = RequestMap(request);
      bytes = options.format == OutputFormat::kCsv ? MapCsv(map) : MapText(request, map);
    }
    WriteOutput(options.output, bytes, commandLine.out);
    return EXIT_DONE;
  }
  // CompareDocument makes its own comparison, so JSON leaves here and the rates are not compared
  // twice.
  if (options.format == OutputFormat::kJson) {
    WriteOutput(options.output, DocumentText(CompareDocument(request)), commandLine.out);
    return EXIT_DONE;
  }
  // The CSV list has no break-even energies.
  const bool csv = options.format == OutputFormat::kCsv;
  // The last argument asks for the break-even energies. Only the text shows them on this path, so
  // CSV skips the search.
  const RateComparison comparison =
      CompareRates(request.family.rates, request.inputs, request.settings, !csv);
  const std::vector<Choice> choices = EveryChoice(comparison);
  if (csv) {
    bytes = CompareCsv(request, choices);
  } else {
    bytes = CompareText(request, choices, EveryBreakEven(comparison));
  }
  WriteOutput(options.output, bytes, commandLine.out);
  return EXIT_DONE;
}

}  // namespace

Json CompareDocument(const BillRequest& request) {
  const RateComparison comparison =
      CompareRates(request.family.rates, request.inputs, request.settings, true);
  // Both lists are drawn from the same comparison, so the energies belong to the bills shown.
  return CompareJson(request, EveryChoice(comparison), EveryBreakEven(comparison));
}

Json CompareMapDocument(const BillRequest& request) {
  return MapJson(request, RequestMap(request));
}

void AddCompareCommand(CLI::App& torve, CommandLine& commandLine) {
  // Shared with the callback because CLI11 writes into these fields at parse time, after this
  // function has returned.
  auto options = std::make_shared<CompareOptions>();
  CLI::App* compare = torve.add_subcommand(
      "compare", "Every rate of the family under both methods, the cheapest allowed one flagged");
  compare->footer(ExamplesFooter(
      {"torve compare --dir data --demand 250 --energy 90000", "torve compare --dir data --map"}));
  // Neither a rate nor a method can be chosen, since the list covers them all.
  AddBillOptions(*compare, options->bill, {.rate = false, .method = false});
  AddFormatOption(*compare, options->format,
                  {OutputFormat::kText, OutputFormat::kJson, OutputFormat::kCsv});
  AddOutputOption(*compare, options->output);
  compare->add_flag("--map", options->map,
                    "The cheapest rate and method over demand and hours use, instead of the list");
  compare->callback([options, &commandLine] {
    // Run catches what RunCompare throws and stores its status, which RunCommandLine returns after
    // the parse.
    commandLine.Run("compare", [&] { return RunCompare(*options, commandLine); });
  });
}

}  // namespace torve::cli
