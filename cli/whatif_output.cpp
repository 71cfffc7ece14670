/*
 * Works out the what-if report for one customer and renders it as text, JSON or CSV. WorkOutWhatIf
 * gathers the next-unit prices, change points, shaving table and reactive correction into a
 * WhatIfReport, which the text and JSON renderers only format. The CSV renderer also prices bills
 * again, because each of its rows shows a whole bill beside the one it is compared with. Amounts
 * stay in whole cents until they are formatted.
 */
#include "cli/whatif_output.h"

#include <cmath>

#include "analysis/varied_bill.h"
#include "cli/csv_writer.h"
#include "compare/bill_curve.h"
#include "compare/comparison_text.h"
#include "engine/bill_engine.h"
#include "engine/rate_method.h"
#include "platform/visible_text.h"
#include "screen/money_text.h"
#include "screen/shown_number.h"
#include "state/working_state.h"
#include "ui/worksheet_layout.h"

namespace torve::cli {

namespace {

// The columns must keep the order in which AppendCsvBill writes its ten fields.
constexpr std::string_view kCsvHeader =
    "figure,demand_kw,energy_kwh,rkva,rate,method,total,compared_total,difference,note\n";

// The worksheet's rate names by number.
const RateNames& RateNames() {
  // Copied once, on the first call, from a default WorkingState, so the returned reference stays
  // valid. From here on the function hides the type of the same name, hence auto.
  static const auto kRateNames = WorkingState{}.rateNames;
  return kRateNames;
}

// Pads but never cuts: a text wider than its column stays whole and pushes the rest of the line to
// the right.
std::string Left(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string Right(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// No value means that one more unit would pass what the worksheet field can hold, so there is no
// next bill to subtract from.
std::string OptionalDollars(const std::optional<std::int64_t>& cents) {
  return cents ? DollarsText(*cents) : "none (the field's limit)";
}

std::string AxisUnit(ChangeAxis axis) {
  return axis == ChangeAxis::kEnergy ? "kWh" : "kW";
}

std::string AxisQuantityText(ChangeAxis axis, std::int32_t value) {
  return KwhText(value) + " " + AxisUnit(axis);
}

std::string ChoiceName(RateMethod choice) {
  return RateName(choice.rate) + " " + std::string(MethodDisplayName(choice));
}

void AppendChangeText(std::string& out, const char* heading, const ChangePoint& point) {
  out += heading;
  // Without a change found, the point's other fields are not read.
  if (!point.found) {
    out += ": none up to the field's limit\n";
    return;
  }
  out += ": at " + AxisQuantityText(point.axis, point.at) + "\n";
  for (const std::string& change : PieceChanges(point.before, point.after, RateNames())) {
    out += "    " + change + "\n";
  }
  // The price below the point and the price from it on are shown together, since the point is
  // where one gives way to the other. The second is missing when the point lies at the field's
  // limit.
  out += "    one more " + AxisUnit(point.axis) + ": " + DollarsText(point.priceBeforeCents) +
         " below, " + OptionalDollars(point.priceAfterCents) + " from there\n";
}

Json OptionalCentsJson(const std::optional<std::int64_t>& cents) {
  // Null rather than a left-out key, so a reader finds the same keys whether or not there is a
  // price.
  return cents ? Json(CentsNumber(*cents)) : Json(nullptr);
}

Json ChangeJson(const ChangePoint& point) {
  Json json;
  json["found"] = point.found;
  // A point that was not found yields only "found": false; the other keys appear only with a true
  // one.
  if (!point.found) return json;
  // The key names the axis, so the number needs no separate unit.
  json[point.axis == ChangeAxis::kEnergy ? "energy_kwh" : "demand_kw"] = point.at;
  json["changes"] = PieceChanges(point.before, point.after, RateNames());
  json["price_below"] = CentsNumber(point.priceBeforeCents);
  json["price_from"] = OptionalCentsJson(point.priceAfterCents);
  return json;
}

// One priced bill of the CSV against the bill it is compared with.
struct CsvBill {
  std::string figure;
  BillInputs inputs;
  std::int64_t cents = 0;
  std::int64_t comparedCents = 0;
  std::string note;
};

// The difference is this bill less the compared one, so a cheaper bill comes out negative: 950000
// cents against 1000000 gives -50000.
void AppendCsvBill(std::string& out, const BillRequest& request, const CsvBill& bill) {
  CsvLine line(out);
  line.Text(bill.figure)
      .Integer(bill.inputs.billingDemandKw)
      .Integer(bill.inputs.energyKwh)
      .Shown(bill.inputs.excessReactiveRkva, 2)
      .Text(RateName(bill.inputs.selectedRate))
      .Text(MethodKey({bill.inputs.selectedRate, request.settings.calcMethod}))
      .Number(CentsText(bill.cents))
      .Number(CentsText(bill.comparedCents))
      .Number(CentsText(bill.cents - bill.comparedCents))
      .Text(bill.note);
  line.End();
}

}  // namespace

// These limits bound the search for change points, and WhatIfCsv uses them to tell whether a unit
// above a point can still be priced.
InputLimits FieldInputLimits() {
  return {LargestWholeNumberOf(FIELD_BILLING_DEMAND), LargestWholeNumberOf(FIELD_ENERGY)};
}

std::int32_t DefaultShavingStepKw(std::int32_t billingDemandKw) {
  const std::int32_t tenth = billingDemandKw / 10;
  std::int32_t step = 1;
  // Tries 1, 2, 5, 10, 20, 50 and so on, keeping the last that is no more than a tenth. A demand
  // of 640 kW gives a tenth of 64 and a step of 50. Below 10 kW the tenth is 0, the loop does not
  // run and the step stays 1.
  for (std::int64_t scale = 1; scale <= tenth; scale *= 10) {
    for (const std::int64_t factor : {1, 2, 5}) {
      if (scale * factor <= tenth) step = static_cast<std::int32_t>(scale * factor);
    }
  }
  return step;
}

WhatIfReport WorkOutWhatIf(const BillRequest& request, std::int32_t stepKw,
                           std::optional<double> dollarsPerKvar) {
  const RateData& rates = request.family.rates;
  WhatIfReport report;
  report.summary = SummariseWhatIf(rates, request.inputs, request.settings, FieldInputLimits());
  report.billCents = report.summary.billCents;
  // The step is settled before the shaving table is built and kept in the report, so the step
  // printed is the one the rows were made with.
  report.stepKw = stepKw > 0 ? stepKw : DefaultShavingStepKw(request.inputs.billingDemandKw);
  report.shaving = PeakShaving(rates, request.inputs, request.settings, report.stepKw);
  report.reactive = CorrectReactive(rates, request.inputs, request.settings, dollarsPerKvar);
  return report;
}

std::string ChangesText(const ChangePoint& point) {
  std::string text;
  for (const std::string& change : PieceChanges(point.before, point.after, RateNames())) {
    // The separator goes in only once there is text before it, so a single change has none and no
    // changes give an empty string.
    if (!text.empty()) text += "; ";
    text += change;
  }
  return text;
}

std::string WhatIfText(const BillRequest& request, const WhatIfReport& report) {
  const BillInputs& inputs = request.inputs;
  const WhatIfSummary& summary = report.summary;
  std::string out = "What if";
  if (!inputs.customerName.empty()) out += ": " + VisiblyEscaped(inputs.customerName);
  out += " (family " + VisiblyEscaped(request.familyName) + ")\n";
  out += ChoiceName(RateMethodOf(inputs.selectedRate, request.settings.calcMethod)) + ": " +
         KwhText(inputs.billingDemandKw) + " kW, " + KwhText(inputs.energyKwh) + " kWh, " +
         inputs.excessReactiveText + " RKVA, tax " + inputs.taxPercentText + " %\n";
  out += Left("Bill", 40) + Right(DollarsText(report.billCents), 14) + "\n\n";
  out += Left("Next kWh (the bill at " + KwhText(inputs.energyKwh + 1) + " kWh less it)", 40) +
         Right(OptionalDollars(summary.nextKwhCents), 14) + "\n";
  out += Left("Next kW (the bill at " + KwhText(inputs.billingDemandKw + 1) + " kW less it)", 40) +
         Right(OptionalDollars(summary.nextKwCents), 14) + "\n";
  AppendChangeText(out, "Next change in energy", summary.energyChange);
  AppendChangeText(out, "Next change in demand", summary.demandChange);

  out += "\nPeak shaving at " + KwhText(inputs.energyKwh) + " kWh, in steps of " +
         KwhText(report.stepKw) + " kW\n";
  // The widths add up to 77 columns: 2 for the mark, 10, 1, 7, 13, 13, 2, 16 and 13. The rows
  // below use the same widths, so change both together.
  out += "  " + Right("Demand", 10) + " " + Left("Rate", 7) + Right("Bill", 13) +
         Right("Saving", 13) + "  " + Left("Cheapest", 16) + Right("Bill", 13) + "\n";
  // Remembers whether a row was starred, so the footnote appears only when there is a star to
  // explain.
  bool changes = false;
  for (const ShavingRow& row : report.shaving) {
    changes = changes || row.cheapestChanges;
    out += (row.cheapestChanges ? "* " : "  ") + Right(KwhText(row.demandKw) + " kW", 10) + " " +
           Left(RateName(row.rate), 7) + Right(DollarsText(row.cents), 13) +
           Right(DollarsText(row.savingCents), 13) + "  " + Left(ChoiceName(row.cheapest), 16) +
           Right(DollarsText(row.cheapestCents), 13) + "\n";
  }
  if (changes) out += "* the cheapest rate changes from the row above\n";

  const ReactiveCorrection& reactive = report.reactive;
  out += "\nReactive correction: " + inputs.excessReactiveText + " RKVA to 0 saves " +
         DollarsText(reactive.savingCents) + " a month\n";
  // The capacitor lines appear only when the report holds a cost. A cost without a payback time
  // means there is no saving to pay it back.
  if (reactive.costDollars) {
    out += "Capacitors: " + DollarsText(ShownCents(*reactive.costDollars)) + ", ";
    out += reactive.paybackMonths
               ? "paid back in " + ShownNumberText(*reactive.paybackMonths, 1) + " months\n"
               : "never paid back (no saving)\n";
  }
  return out;
}

Json WhatIfJson(const BillRequest& request, const WhatIfReport& report) {
  const WhatIfSummary& summary = report.summary;
  // The document starts from the request's own keys, and the results are added beside them.
  Json json = RequestJson(request);
  json["total"] = CentsNumber(report.billCents);
  json["next_kwh"] = OptionalCentsJson(summary.nextKwhCents);
  json["next_kw"] = OptionalCentsJson(summary.nextKwCents);
  json["energy_change"] = ChangeJson(summary.energyChange);
  json["demand_change"] = ChangeJson(summary.demandChange);
  Json shaving = Json::array();
  for (const ShavingRow& row : report.shaving) {
    Json item;
    item["demand_kw"] = row.demandKw;
    // Each rate is given by number and by name, so a program can match on one and show the other.
    item["rate"] = row.rate;
    item["rate_name"] = RateName(row.rate);
    item["total"] = CentsNumber(row.cents);
    item["saving"] = CentsNumber(row.savingCents);
    item["cheapest_rate"] = row.cheapest.rate;
    item["cheapest_rate_name"] = RateName(row.cheapest.rate);
    item["cheapest_method"] = MethodKey(row.cheapest);
    item["cheapest_total"] = CentsNumber(row.cheapestCents);
    item["cheapest_changes"] = row.cheapestChanges;
    shaving.push_back(std::move(item));
  }
  json["shaving"] = {{"step_kw", report.stepKw}, {"rows", std::move(shaving)}};
  const ReactiveCorrection& reactive = report.reactive;
  Json correction;
  correction["rkva"] = ShownJson(reactive.excessReactiveRkva, 2);
  correction["corrected_total"] = CentsNumber(reactive.correctedCents);
  correction["saving"] = CentsNumber(reactive.savingCents);
  correction["capacitor_cost"] =
      reactive.costDollars ? Json(CentsNumber(ShownCents(*reactive.costDollars))) : Json(nullptr);
  // Null both without a cost and without a saving; capacitor_cost tells the two apart, being null
  // only in the first case.
  correction["payback_months"] =
      reactive.paybackMonths ? ShownJson(*reactive.paybackMonths, 1) : Json(nullptr);
  json["reactive_correction"] = std::move(correction);
  return json;
}

std::string WhatIfCsv(const BillRequest& request, const WhatIfReport& report) {
  // Every varied bill below starts from these normalised inputs and differs from them in one
  // quantity only.
  const BillInputs base = NormalisedInputs(request.inputs);
  const RateData& rates = request.family.rates;
  // Prices the given inputs under the request's settings, while the caller supplies the cents to
  // compare with, because the rows do not all share one comparison.
  const auto priced = [&](std::string figure, const BillInputs& inputs, std::int64_t compared,
                          std::string note) {
    return CsvBill{std::move(figure), inputs, PayableCents(rates, inputs, request.settings),
                   compared, std::move(note)};
  };
  std::string out(kCsvHeader);
  AppendCsvBill(out, request, priced("bill", base, report.billCents, ""));
  const InputLimits limits = FieldInputLimits();
  // Without a price the next unit lies past the field's limit, so the row is left out rather than
  // written empty.
  if (report.summary.nextKwhCents) {
    AppendCsvBill(out, request,
                  priced("next_kwh", WithEnergy(base, base.energyKwh + 1), report.billCents, ""));
  }
  if (report.summary.nextKwCents) {
    AppendCsvBill(
        out, request,
        priced("next_kw", WithDemand(base, base.billingDemandKw + 1), report.billCents, ""));
  }
  for (const ChangePoint* point : {&report.summary.energyChange, &report.summary.demandChange}) {
    if (!point->found) continue;
    const bool energy = point->axis == ChangeAxis::kEnergy;
    const auto at = [&](std::int32_t value) {
      return energy ? WithEnergy(base, value) : WithDemand(base, value);
    };
    const std::string figure = energy ? "energy_change" : "demand_change";
    // A point gives up to two rows, each comparing neighbouring units. For a change at 15000 kWh,
    // the first sets the bill at 15000 against 14999 and the second sets 15001 against 15000, so
    // their differences are the price of one unit on either side of the change.
    const std::int64_t below = PayableCents(rates, at(point->at - 1), request.settings);
    AppendCsvBill(out, request, priced(figure, at(point->at), below, ChangesText(*point)));
    const std::int32_t limit = energy ? limits.mostEnergyKwh : limits.mostDemandKw;
    // At the limit there is no unit above to price, so the second row is dropped.
    if (point->at < limit) {
      const std::int64_t atCents = PayableCents(rates, at(point->at), request.settings);
      AppendCsvBill(out, request, priced(figure + "_next", at(point->at + 1), atCents, ""));
    }
  }
  // Each row is compared with the present bill, not with the row above. The cheapest choice goes
  // into the note, because the columns have room for one bill only.
  for (const ShavingRow& row : report.shaving) {
    std::string note = "cheapest " + ChoiceName(row.cheapest) + " " + CentsText(row.cheapestCents);
    if (row.cheapestChanges) note += " (changes)";
    AppendCsvBill(out, request,
                  priced("shaving", WithDemand(base, row.demandKw), report.billCents, note));
  }
  // Written whatever the present RKVA is, so the last row is always the corrected bill.
  AppendCsvBill(out, request,
                priced("reactive_corrected", WithExcessReactive(base, 0), report.billCents, ""));
  return out;
}

}  // namespace torve::cli
