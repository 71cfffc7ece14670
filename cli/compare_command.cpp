#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "billing/panel_writer.h"
#include "cli/bill_request.h"
#include "cli/break_even_output.h"
#include "cli/csv_writer.h"
#include "cli/output_format.h"
#include "cli/quoted_bill.h"
#include "cli/subcommands.h"
#include "compare/bill_curve.h"
#include "compare/break_even.h"
#include "compare/cheapest_map.h"
#include "compare/rate_comparison.h"
#include "engine/bill_engine.h"
#include "screen/picture_format.h"
#include "screen/shown_number.h"
#include "state/constants.h"

namespace torve::cli {

namespace {

constexpr std::string_view kCsvColumns =
    "rate,rate_name,method,eligible,reason,total,minimum_bill,average_cost_cents_per_kwh,"
    "cheapest\n";
constexpr std::string_view kTotalPicture = NumberField(AMOUNT_PICTURE);

struct CompareOptions {
  BillOptions bill;
  std::string format;
  std::string output;
  bool map = false;
};

// The break-even energies of every pair of allowed rates under each method.
std::vector<BreakEvenEnergy> EveryBreakEven(const BillRequest& request) {
  std::vector<BreakEvenEnergy> all;
  const RateComparison comparison =
      CompareRates(request.family.rates, request.inputs, request.settings, true);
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
    const bool inPair = breakEven.firstRate == rate || breakEven.secondRate == rate;
    if (inPair && (rate == RATE_HLF || breakEven.method == method)) found.push_back(breakEven);
  }
  return found;
}

// One rate under one method.
struct Choice {
  std::int16_t rate = RATE_SMALL;
  std::int16_t method = METHOD_STANDARD;
  std::string refusal;  // empty when the demand allows the rate
  BillResult bill;
  bool cheapest = false;
};

std::vector<Choice> EveryChoice(const BillRequest& request) {
  std::vector<Choice> choices;
  for (std::int16_t rate = RATE_SMALL; rate <= RATE_HLF; ++rate) {
    for (const std::int16_t method : {METHOD_STANDARD, METHOD_SHORTCUT}) {
      if (rate == RATE_HLF && method != METHOD_STANDARD) continue;  // one method of its own
      Choice choice;
      choice.rate = rate;
      choice.method = method;
      choice.refusal = RateRefusal(rate, request.inputs.billingDemandKw);
      if (choice.refusal.empty()) {
        BillInputs inputs = request.inputs;
        inputs.selectedRate = rate;
        ProgramSettings settings = request.settings;
        settings.calcMethod = method;
        choice.bill = ComputeBill(request.family.rates, inputs, settings);
      }
      choices.push_back(choice);
    }
  }
  // Totals compared in the cents shown: equal shown totals are equals.
  Choice* cheapest = nullptr;
  std::int64_t cheapestCents = 0;
  for (Choice& choice : choices) {
    if (!choice.refusal.empty()) continue;
    const std::int64_t cents = ShownCents(choice.bill.payableTotal);
    if (cheapest == nullptr || cents < cheapestCents) {
      cheapest = &choice;
      cheapestCents = cents;
    }
  }
  if (cheapest != nullptr) cheapest->cheapest = true;
  return choices;
}

std::string RateNameOf(const BillRequest& request, std::int16_t rate) {
  return request.family.rates.rateScheduleNames[static_cast<std::size_t>(rate)];
}

Json CompareJson(const BillRequest& request, const std::vector<Choice>& choices,
                 const std::vector<BreakEvenEnergy>& breakEvens) {
  Json list = Json::array();
  for (const Choice& choice : choices) {
    const bool eligible = choice.refusal.empty();
    Json item;
    item["rate"] = choice.rate;
    item["rate_name"] = RateNameOf(request, choice.rate);
    item["method"] = MethodName(choice.rate, choice.method);
    item["eligible"] = eligible;
    item["reason"] = eligible ? Json() : Json(choice.refusal);
    item["total"] = eligible ? MoneyJson(choice.bill.payableTotal) : Json();
    item["minimum_bill"] = eligible ? Json(choice.bill.minimumBill) : Json();
    item["average_cost_cents_per_kwh"] =
        eligible && choice.bill.averageCostShown
            ? ShownJson(choice.bill.averageCostCents, AVERAGE_COST_DECIMALS)
            : Json();
    item["cheapest"] = choice.cheapest;
    item["break_even"] =
        eligible ? BreakEvensJson(BreakEvensOf(choice.rate, choice.method, breakEvens)) : Json();
    list.push_back(item);
  }
  Json json = RequestJson(request);
  json["choices"] = list;
  json["break_even"] = BreakEvensJson(breakEvens);
  return json;
}

std::string CompareCsv(const BillRequest& request, const std::vector<Choice>& choices) {
  std::string text(kCsvColumns);
  for (const Choice& choice : choices) {
    const bool eligible = choice.refusal.empty();
    CsvLine line;
    line.Number(std::to_string(choice.rate))
        .Text(RateNameOf(request, choice.rate))
        .Text(MethodName(choice.rate, choice.method))
        .Flag(eligible)
        .Text(choice.refusal);
    if (eligible) {
      line.Number(ShownNumberText(choice.bill.payableTotal, MONEY_DECIMALS))
          .Flag(choice.bill.minimumBill);
      if (choice.bill.averageCostShown) {
        line.Number(ShownNumberText(choice.bill.averageCostCents, AVERAGE_COST_DECIMALS));
      } else {
        line.Empty();
      }
    } else {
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
    std::string row = RateNameOf(request, choice.rate);
    row.resize(14, ' ');
    std::string method = MethodName(choice.rate, choice.method);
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
  if (breakEvens.empty()) return text + "\nBreak-even energies: none up to 744 hours use\n";
  return text + "\nBreak-even energies:\n" + BreakEvenText(breakEvens);
}

int RunCompare(const CompareOptions& options, CommandLine& commandLine) {
  const BillRequest request = ResolveBillRequest(options.bill);
  std::string bytes;
  if (options.map) {
    const CheapestMap map = RequestMap(request);
    if (options.format == "json") {
      bytes = MapJson(request, map).dump(2) + "\n";
    } else if (options.format == "csv") {
      bytes = MapCsv(map);
    } else {
      bytes = MapText(request, map);
    }
    WriteOutput(options.output, bytes, commandLine.out);
    return EXIT_DONE;
  }
  const std::vector<Choice> choices = EveryChoice(request);
  if (options.format == "json") {
    bytes = CompareJson(request, choices, EveryBreakEven(request)).dump(2) + "\n";
  } else if (options.format == "csv") {
    bytes = CompareCsv(request, choices);
  } else {
    bytes = CompareText(request, choices, EveryBreakEven(request));
  }
  WriteOutput(options.output, bytes, commandLine.out);
  return EXIT_DONE;
}

}  // namespace

void AddCompareCommand(CLI::App& torve, CommandLine& commandLine) {
  auto options = std::make_shared<CompareOptions>();
  CLI::App* compare = torve.add_subcommand(
      "compare", "Every rate of the family under both methods, the cheapest allowed one flagged");
  AddBillOptions(*compare, options->bill, {.rate = false, .method = false});
  AddFormatOption(*compare, options->format, {"text", "json", "csv"});
  AddOutputOption(*compare, options->output);
  compare->add_flag("--map", options->map,
                    "The cheapest rate and method over demand and hours use, instead of the list");
  compare->callback([options, &commandLine] {
    commandLine.Run("compare", [&] { return RunCompare(*options, commandLine); });
  });
}

}  // namespace torve::cli
