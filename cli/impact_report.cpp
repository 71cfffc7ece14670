/*
 * Renders a finished comparison of current and proposed bills as terminal text, as JSON and as two
 * CSV tables. The three writers of the whole report sum the customer list for the totals, then go
 * through the distribution of changes, the revenue by rate and the typical bills in that order.
 * They read the report without changing it, but its customer pointer must be set, and the customer
 * indices in the distribution must match the order of that list. Money stays in cents until it is
 * formatted. A percent change from a zero total has no value: "-" in text, null in JSON, an empty
 * field in CSV.
 */
#include "cli/impact_report.h"

#include <numeric>

#include "cli/csv_writer.h"
#include "compare/comparison_text.h"
#include "engine/rate_method.h"
#include "platform/visible_text.h"
#include "screen/money_text.h"
#include "screen/shown_number.h"

namespace torve::cli {

namespace {

// The lines for the smallest and largest change can hold two names beside their figures, so each
// name is held to this many characters.
constexpr std::size_t kTextNameWidth = 24;
// Shared by RateLabel and CustomersCsv, so that the customers' table and the report use the same
// word.
constexpr const char* kSeveralRates = "several";

// Pads but does not cut: longer text stays whole and pushes the columns after it to the right. The
// size test also keeps the unsigned subtraction from wrapping around.
std::string Left(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string Right(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A right-aligned column after a blank.
std::string Column(const std::string& text, std::size_t width) {
  // The blank is part of the width: "42" in a column of 6 gives one blank, three of padding and
  // the two digits. Text that fills or overflows its column is still set apart from the one
  // before. The width must be at least 1, or the subtraction wraps around.
  return " " + Right(text, width - 1);
}

// A customer's name as the text shows it: escaped, then cut to the width.
std::string Cut(const std::string& name, std::size_t width) {
  // The width applies to the escaped form, which is what takes up room on the line. With a width
  // of 24, a text of 30 characters keeps its first 21 and gains three dots. The width must be at
  // least 3.
  const std::string text = VisiblyEscaped(name);
  return text.size() <= width ? text : text.substr(0, width - 3) + "...";
}

std::string PercentText(double percent) {
  return ShownNumberText(percent, 2) + " %";
}

// Whole edges ask for no decimals and others for two, so an edge of 5.0 is formatted with 0
// decimals and one of 2.5 with 2.
std::string EdgeText(double edge) {
  return ShownNumberText(edge, edge == static_cast<std::int64_t>(edge) ? 0 : 2);
}

// A missing edge means the range is open on that side. At least one edge must be set, since a
// bucket without a lower edge has its upper one read unchecked.
std::string BucketText(const ChangeBucket& bucket) {
  if (!bucket.from) return "below " + EdgeText(*bucket.to) + " %";
  if (!bucket.to) return EdgeText(*bucket.from) + " % and more";
  return EdgeText(*bucket.from) + " to " + EdgeText(*bucket.to) + " %";
}

// The CSV counterpart of BucketText: an open side is left blank around the two dots, so a range
// from 5 to 10 reads "5..10" and one from 10 upward "10..".
std::string BucketKey(const ChangeBucket& bucket) {
  return (bucket.from ? EdgeText(*bucket.from) : "") + ".." +
         (bucket.to ? EdgeText(*bucket.to) : "");
}

// Nothing can be divided by a zero base, so the result is empty and the caller picks how to show
// that. Going to double before dividing keeps the fraction: from 20000 to 21000 cents is 1000 *
// 100 / 20000 = 5 percent.
std::optional<double> PercentOf(std::int64_t from, std::int64_t to) {
  if (from == 0) return std::nullopt;
  return static_cast<double>(to - from) * 100 / static_cast<double>(from);
}

std::string OptionalPercentText(const std::optional<double>& percent) {
  return percent ? PercentText(*percent) : "-";
}

Json OptionalPercentJson(const std::optional<double>& percent) {
  return percent ? ShownJson(*percent, 2) : Json(nullptr);
}

// Takes an index into the revenue array. Slot 0 is no rate of its own but collects what falls
// under several rates; the other indices are the rate numbers themselves.
std::string RateLabel(std::size_t rate) {
  return rate == 0 ? std::string(kSeveralRates) : RateName(static_cast<std::int16_t>(rate));
}

// Walks the whole customer list on each call, so the writers call it once per side and keep the
// result. An empty list gives 0, but the list pointer itself must not be null.
std::int64_t Total(const ImpactReport& report, bool proposed) {
  std::int64_t total = 0;
  for (const CustomerImpact& customer : *report.customers) {
    total += proposed ? customer.proposedCents : customer.currentCents;
  }
  return total;
}

// An empty choice means that no single rate and method holds for the customer, because the rows
// were priced one by one.
std::string ChoiceText(const std::optional<RateMethod>& choice) {
  if (!choice) return "each row's cheapest";
  return RateName(choice->rate) + " " + std::string(MethodDisplayName(*choice));
}

// Returns a reference into the customer list, which ImpactCsv passes on as a pointer, so the list
// must outlive the use. The index is not checked: callers first make sure that the measure counted
// somebody.
const std::string& CustomerName(const ImpactReport& report, std::size_t customer) {
  return (*report.customers)[customer].customer;
}

// A measure's figure: cents as dollars, or a percentage.
std::string MeasureText(double value, bool dollars) {
  // The cast drops any fraction of a cent, so a value that can be fractional, such as the mean,
  // has to be rounded before it gets here.
  return dollars ? DollarsText(static_cast<std::int64_t>(value)) : PercentText(value);
}

// With dollars set, the measure's values are cents and come out as dollar amounts; otherwise they
// are percentages shown with two decimals.
Json MeasureJson(const ImpactReport& report, const MeasureDistribution& measure, bool dollars) {
  const auto figure = [&](double value) {
    return dollars ? Json(CentsNumber(static_cast<std::int64_t>(value))) : ShownJson(value, 2);
  };
  Json json;
  json["count"] = measure.count;
  // Without counted customers there is no minimum, maximum or customer index to look up, so the
  // object holds just its count. Readers of the JSON must expect the other keys to be absent.
  if (measure.count == 0) return json;
  // A mean of cents can have a fraction, so it is divided as a double and then shown with two
  // decimals: 12345.6 cents is 123.456 dollars before rounding. The other dollar figures go
  // through whole cents.
  json["mean"] = dollars ? ShownJson(measure.mean / 100, 2) : ShownJson(measure.mean, 2);
  json["minimum"] = {{"value", figure(measure.minimum)},
                     {"customer", CustomerName(report, measure.minimumCustomer)}};
  json["maximum"] = {{"value", figure(measure.maximum)},
                     {"customer", CustomerName(report, measure.maximumCustomer)}};
  Json percentiles;
  for (std::size_t i = 0; i < CHANGE_PERCENTILES.size(); ++i) {
    percentiles["p" + std::to_string(CHANGE_PERCENTILES[i])] = figure(measure.percentiles[i]);
  }
  json["percentiles"] = std::move(percentiles);
  return json;
}

}  // namespace

// Builds the text from top to bottom in one string. Headings and the rows under them repeat the
// same widths by hand, so a width changed in one must be changed in the other.
std::string ImpactText(const BillRequest& current, const ImpactReport& report) {
  const ChangeDistribution& distribution = report.distribution;
  const std::int64_t currentTotal = Total(report, false);
  const std::int64_t proposedTotal = Total(report, true);
  std::string out = "Impact of the proposed family in " + VisiblyEscaped(report.proposedDir) +
                    " on family " + VisiblyEscaped(current.familyName) + "\n";
  out += std::to_string(distribution.customers) + " customers, " + std::to_string(report.rows) +
         " rows, " +
         (report.cheapest ? "each customer at its cheapest rate and method"
                          : "each row at its own rate and method") +
         "\n";
  if (report.refusedRows > 0) {
    out += std::to_string(report.refusedRows) + " rows refused and left out (see the messages)\n";
  }
  out += "\n" + Left("Current total", 20) + Right(DollarsText(currentTotal), 20) + "\n";
  out += Left("Proposed total", 20) + Right(DollarsText(proposedTotal), 20) + "\n";
  out += Left("Change", 20) + Right(DollarsText(proposedTotal - currentTotal), 20) + "  " +
         OptionalPercentText(PercentOf(currentTotal, proposedTotal)) + "\n";
  // The count is tested first because with no customers 0 equals 0, and the report would claim
  // that all bills stay the same.
  if (distribution.customers > 0 && distribution.unchanged == distribution.customers) {
    out += "The proposed family changes no customer's bill: every change is 0.\n";
  } else {
    out += std::to_string(distribution.raised) + " customers pay more, " +
           std::to_string(distribution.lowered) + " pay less, " +
           std::to_string(distribution.unchanged) + " the same\n";
  }
  // The rest looks up the customers with the smallest and largest change, which would index an
  // empty list here.
  if (distribution.customers == 0) return out;

  out +=
      "\n" + Left("Change per customer", 24) + Right("Dollars", 16) + Right("Percent", 16) + "\n";
  const MeasureDistribution& dollars = distribution.dollars;
  const MeasureDistribution& percent = distribution.percent;
  // Label and figures take 2 + 22 + 16 + 16 = 56 columns, matching the heading's 24 + 16 + 16. The
  // percentage arrives as text because it may be a dash.
  const auto row = [&](const std::string& label, double dollarValue,
                       const std::string& percentText) {
    out += "  " + Left(label, 22) + Right(MeasureText(dollarValue, true), 16) +
           Right(percentText, 16) + "\n";
  };
  out += "  " + Left("customers", 22) + Right(std::to_string(dollars.count), 16) +
         Right(std::to_string(percent.count), 16) + "\n";
  // The percent measure can be empty while the dollar measure is not: customers with no current
  // total have a change in dollars but none in percent. A dash then replaces figures that describe
  // nobody.
  const auto percentFigure = [&](double value) {
    return percent.count > 0 ? PercentText(value) : std::string("-");
  };
  // Rounded to the nearest cent instead of going through row(), whose cast would cut the fraction:
  // a mean of 100.7 cents is shown as 101, not 100.
  out += "  " + Left("mean", 22) + Right(DollarsText(std::llround(dollars.mean)), 16) +
         Right(percentFigure(percent.mean), 16) + "\n";
  row("minimum", dollars.minimum, percentFigure(percent.minimum));
  for (std::size_t i = 0; i < CHANGE_PERCENTILES.size(); ++i) {
    row("percentile " + std::to_string(CHANGE_PERCENTILES[i]), dollars.percentiles[i],
        percentFigure(percent.percentiles[i]));
  }
  row("maximum", dollars.maximum, percentFigure(percent.maximum));
  out += "Smallest change: " + DollarsText(static_cast<std::int64_t>(dollars.minimum)) + ", " +
         Cut(CustomerName(report, dollars.minimumCustomer), kTextNameWidth);
  // The percent measure names its own customer, who may differ from the one for dollars: 10
  // dollars more on a bill of 100 is 10 percent, while 50 more on 5000 is just 1. The count test
  // guards the index as well as the figure.
  if (percent.count > 0) {
    out += "; " + PercentText(percent.minimum) + ", " +
           Cut(CustomerName(report, percent.minimumCustomer), kTextNameWidth);
  }
  out += "\nLargest change: " + DollarsText(static_cast<std::int64_t>(dollars.maximum)) + ", " +
         Cut(CustomerName(report, dollars.maximumCustomer), kTextNameWidth);
  if (percent.count > 0) {
    out += "; " + PercentText(percent.maximum) + ", " +
           Cut(CustomerName(report, percent.maximumCustomer), kTextNameWidth);
  }
  out += "\n";
  if (distribution.withoutCurrentTotal > 0) {
    out += std::to_string(distribution.withoutCurrentTotal) +
           " customers with no current total have no percent change\n";
  }

  out += "\n" + Left("Percent change", 24) + Right("Customers", 16) + "\n";
  for (const ChangeBucket& bucket : distribution.buckets) {
    out += "  " + Left(BucketText(bucket), 22) + Right(std::to_string(bucket.customers), 16) + "\n";
  }
  out += "Bills up by more than " + EdgeText(distribution.threshold) +
         " %: " + std::to_string(distribution.aboveThreshold) + " customers\n";

  out += "\nRevenue by rate\n";
  // The widths 7 + 10 + 9 + 19 + 19 + 16 add up to exactly 80, the limit promised for the text, so
  // widening one column means narrowing another.
  out += Left("Rate", 7) + Column("Customers", 10) + Column("Rows", 9) + Column("Current", 19) +
         Column("Proposed", 19) + Column("Change", 16) + "\n";
  for (std::size_t rate = 0; rate < report.revenue.size(); ++rate) {
    const RateRevenue& revenue = report.revenue[rate];
    // Both sides must be empty for a rate to be skipped. Under cheapest pricing a rate can have
    // rows on one side alone, and leaving it out would hide revenue that moved.
    if (revenue.currentRows == 0 && revenue.proposedRows == 0) continue;
    // Equal counts are written once and differing ones as current/proposed: 12 and 12 give "12",
    // 12 and 9 give "12/9".
    const auto counts = [](std::int64_t a, std::int64_t b) {
      return a == b ? std::to_string(a) : std::to_string(a) + "/" + std::to_string(b);
    };
    out += Left(RateLabel(rate), 7) +
           Column(counts(revenue.currentCustomers, revenue.proposedCustomers), 10) +
           Column(counts(revenue.currentRows, revenue.proposedRows), 9) +
           Column(DollarsText(revenue.currentCents), 19) +
           Column(DollarsText(revenue.proposedCents), 19) +
           Column(DollarsText(revenue.proposedCents - revenue.currentCents), 16) + "\n";
  }
  if (report.cheapest) {
    out += "(current/proposed where a customer's cheapest rate moves)\n";
  }

  if (!report.typical.empty()) {
    out += "\nTypical bills (no excess reactive demand, no tax)\n";
    // Again exactly 80 columns: 7 + 8 + 6 + 12 + 14 + 14 + 11 + 8.
    out += Left("Rate", 7) + Column("kW", 8) + Column("Hours", 6) + Column("kWh", 12) +
           Column("Current", 14) + Column("Proposed", 14) + Column("Change", 11) + Column("%", 8) +
           "\n";
    for (const TypicalBill& bill : report.typical) {
      out +=
          Left(RateName(bill.rate), 7) + Column(KwhText(bill.demandKw), 8) +
          Column(std::to_string(bill.hoursUse), 6) + Column(KwhText(bill.energyKwh), 12) +
          Column(DollarsText(bill.currentCents), 14) + Column(DollarsText(bill.proposedCents), 14) +
          Column(DollarsText(bill.proposedCents - bill.currentCents), 11) +
          Column(OptionalPercentText(PercentOf(bill.currentCents, bill.proposedCents)), 8) + "\n";
    }
  }
  return out;
}

// Carries the same figures as the text, but keeps conditions as data: the refused count is present
// even when 0, and names are neither escaped for display nor cut.
Json ImpactJson(const BillRequest& current, const ImpactReport& report) {
  const ChangeDistribution& distribution = report.distribution;
  const std::int64_t currentTotal = Total(report, false);
  const std::int64_t proposedTotal = Total(report, true);
  Json json;
  json["schema_version"] = SCHEMA_VERSION;
  json["family"] = current.familyName;
  json["proposed_dir"] = report.proposedDir;
  json["pricing"] = report.cheapest ? "cheapest" : "own";
  json["customers"] = distribution.customers;
  json["rows"] = report.rows;
  json["refused_rows"] = report.refusedRows;
  json["current_total"] = CentsNumber(currentTotal);
  json["proposed_total"] = CentsNumber(proposedTotal);
  json["change"] = CentsNumber(proposedTotal - currentTotal);
  json["change_percent"] = OptionalPercentJson(PercentOf(currentTotal, proposedTotal));
  json["raised"] = distribution.raised;
  json["lowered"] = distribution.lowered;
  json["unchanged"] = distribution.unchanged;
  // Same guard as in ImpactText: a report without customers gives false, not true.
  json["all_unchanged"] =
      distribution.customers > 0 && distribution.unchanged == distribution.customers;
  json["change_dollars"] = MeasureJson(report, distribution.dollars, true);
  json["change_percent_distribution"] = MeasureJson(report, distribution.percent, false);
  json["without_current_total"] = distribution.withoutCurrentTotal;
  // Created as an array so that an empty list is still written as a list. The revenue and typical
  // bills below start the same way.
  Json buckets = Json::array();
  for (const ChangeBucket& bucket : distribution.buckets) {
    // An open side becomes null, not 0, since 0 is a possible edge. Both arms are wrapped in Json
    // because the conditional operator needs a common type.
    buckets.push_back({{"from", bucket.from ? Json(*bucket.from) : Json(nullptr)},
                       {"to", bucket.to ? Json(*bucket.to) : Json(nullptr)},
                       {"customers", bucket.customers}});
  }
  json["buckets"] = std::move(buckets);
  json["threshold_percent"] = distribution.threshold;
  json["above_threshold"] = distribution.aboveThreshold;
  Json revenue = Json::array();
  for (std::size_t rate = 0; rate < report.revenue.size(); ++rate) {
    const RateRevenue& r = report.revenue[rate];
    if (r.currentRows == 0 && r.proposedRows == 0) continue;
    // Slot 0 has no rate number, so "rate" is null there and "rate_name" alone tells what the
    // entry is.
    revenue.push_back(
        {{"rate", rate == 0 ? Json(nullptr) : Json(rate)},
         {"rate_name", RateLabel(rate)},
         {"current_customers", r.currentCustomers},
         {"proposed_customers", r.proposedCustomers},
         {"current_rows", r.currentRows},
         {"proposed_rows", r.proposedRows},
         {"current_total", CentsNumber(r.currentCents)},
         {"proposed_total", CentsNumber(r.proposedCents)},
         {"change", CentsNumber(r.proposedCents - r.currentCents)},
         {"change_percent", OptionalPercentJson(PercentOf(r.currentCents, r.proposedCents))}});
  }
  json["revenue_by_rate"] = std::move(revenue);
  Json typical = Json::array();
  for (const TypicalBill& bill : report.typical) {
    typical.push_back({{"rate", bill.rate},
                       {"rate_name", RateName(bill.rate)},
                       {"demand_kw", bill.demandKw},
                       {"hours_use", bill.hoursUse},
                       {"energy_kwh", bill.energyKwh},
                       {"current_total", CentsNumber(bill.currentCents)},
                       {"proposed_total", CentsNumber(bill.proposedCents)},
                       {"change", CentsNumber(bill.proposedCents - bill.currentCents)},
                       {"change_percent",
                        OptionalPercentJson(PercentOf(bill.currentCents, bill.proposedCents))}});
  }
  json["typical_bills"] = std::move(typical);
  return json;
}

// Puts several tables into one CSV, told apart by the first column. Each row must fill all nine
// fields of the heading, with Empty() holding the place of those that do not apply; one call too
// few or too many shifts the figures under the wrong heading.
std::string ImpactCsv(const ImpactReport& report) {
  std::string out = "table,key,customer,customers,rows,current,proposed,change,change_percent\n";
  const ChangeDistribution& distribution = report.distribution;
  // Writes exactly one field either way, so the row keeps its nine fields when there is no
  // percentage.
  const auto percentField = [](CsvLine& line, const std::optional<double>& percent) -> CsvLine& {
    return percent ? line.Shown(*percent, 2) : line.Empty();
  };
  const auto measure = [&](const char* table, const MeasureDistribution& m, bool dollars) {
    // Fills the last two fields, change and change_percent: a dollar figure goes in the first and
    // leaves the second empty, a percentage the other way round.
    const auto figure = [&](CsvLine& line, double value) {
      if (dollars) {
        line.Number(CentsText(static_cast<std::int64_t>(value))).Empty();
      } else {
        line.Empty().Shown(value, 2);
      }
    };
    CsvLine count(out);
    count.Text(table).Text("count").Empty().Integer(static_cast<std::int64_t>(m.count));
    count.Empty().Empty().Empty().Empty().Empty();
    count.End();
    // The count row has been written by now, so an empty measure still shows up in the CSV, with 0
    // and no figures after it.
    if (m.count == 0) return;
    // The customer is null for the mean and the percentiles, which belong to no single customer.
    // Three leading fields, four empty ones and the two from figure make nine.
    const auto add = [&](const std::string& key, double value, const std::string* customer) {
      CsvLine line(out);
      line.Text(table).Text(key);
      if (customer != nullptr) {
        line.Text(*customer);
      } else {
        line.Empty();
      }
      line.Empty().Empty().Empty().Empty();
      figure(line, value);
      line.End();
    };
    // Rounded here because figure casts to whole cents and would cut the fraction. A mean of
    // percentages keeps its decimals.
    add("mean", dollars ? static_cast<double>(std::llround(m.mean)) : m.mean, nullptr);
    add("minimum", m.minimum, &CustomerName(report, m.minimumCustomer));
    for (std::size_t i = 0; i < CHANGE_PERCENTILES.size(); ++i) {
      add("p" + std::to_string(CHANGE_PERCENTILES[i]), m.percentiles[i], nullptr);
    }
    add("maximum", m.maximum, &CustomerName(report, m.maximumCustomer));
  };
  const std::int64_t currentTotal = Total(report, false);
  const std::int64_t proposedTotal = Total(report, true);
  {
    CsvLine line(out);
    line.Text("total").Text("all").Empty().Integer(
        static_cast<std::int64_t>(distribution.customers));
    line.Integer(report.rows).Number(CentsText(currentTotal)).Number(CentsText(proposedTotal));
    line.Number(CentsText(proposedTotal - currentTotal));
    percentField(line, PercentOf(currentTotal, proposedTotal));
    line.End();
  }
  // The first entry spells out the pair type, from which the type of the braced entries after it
  // is deduced.
  for (const auto& [key, count] :
       {std::pair<const char*, std::size_t>{"raised", distribution.raised},
        {"lowered", distribution.lowered},
        {"unchanged", distribution.unchanged},
        {"without_current_total", distribution.withoutCurrentTotal}}) {
    CsvLine line(out);
    line.Text("customers").Text(key).Empty().Integer(static_cast<std::int64_t>(count));
    line.Empty().Empty().Empty().Empty().Empty();
    line.End();
  }
  measure("change_dollars", distribution.dollars, true);
  measure("change_percent", distribution.percent, false);
  for (const ChangeBucket& bucket : distribution.buckets) {
    CsvLine line(out);
    line.Text("bucket").Text(BucketKey(bucket)).Empty();
    line.Integer(static_cast<std::int64_t>(bucket.customers));
    line.Empty().Empty().Empty().Empty().Empty();
    line.End();
  }
  {
    CsvLine line(out);
    line.Text("threshold").Text(">" + EdgeText(distribution.threshold)).Empty();
    line.Integer(static_cast<std::int64_t>(distribution.aboveThreshold));
    line.Empty().Empty().Empty().Empty().Empty();
    line.End();
  }
  for (std::size_t rate = 0; rate < report.revenue.size(); ++rate) {
    const RateRevenue& r = report.revenue[rate];
    if (r.currentRows == 0 && r.proposedRows == 0) continue;
    // Under cheapest pricing a rate gets two rows, as its customers and rows can differ between
    // the sides. The money fields are the same in both, so adding up the two tables would count
    // the revenue twice.
    for (const bool proposedSide : {false, true}) {
      // With each row at its own rate, one row named "revenue" is enough, and the loop ends before
      // the proposed side.
      if (!report.cheapest && proposedSide) break;
      CsvLine line(out);
      line.Text(report.cheapest ? (proposedSide ? "revenue_proposed" : "revenue_current")
                                : "revenue")
          .Text(RateLabel(rate))
          .Empty()
          .Integer(proposedSide ? r.proposedCustomers : r.currentCustomers)
          .Integer(proposedSide ? r.proposedRows : r.currentRows)
          .Number(CentsText(r.currentCents))
          .Number(CentsText(r.proposedCents))
          .Number(CentsText(r.proposedCents - r.currentCents));
      percentField(line, PercentOf(r.currentCents, r.proposedCents));
      line.End();
    }
  }
  for (const TypicalBill& bill : report.typical) {
    CsvLine line(out);
    // No column exists for demand or hours of use, so the key carries them along with the rate to
    // tell the bills apart. The customer and count fields stay empty.
    line.Text("typical")
        .Text(RateName(bill.rate) + " " + std::to_string(bill.demandKw) + " kW " +
              std::to_string(bill.hoursUse) + " h")
        .Empty()
        .Empty()
        .Empty()
        .Number(CentsText(bill.currentCents))
        .Number(CentsText(bill.proposedCents))
        .Number(CentsText(bill.proposedCents - bill.currentCents));
    percentField(line, PercentOf(bill.currentCents, bill.proposedCents));
    line.End();
  }
  return out;
}

// One line per customer in the order of the list, again with nine fields on every path through the
// branches below.
std::string CustomersCsv(const ImpactReport& report) {
  std::string out =
      "customer,rows,rate,current_choice,proposed_choice,current_total,proposed_total,change,"
      "change_percent\n";
  for (const CustomerImpact& customer : *report.customers) {
    CsvLine line(out);
    line.Text(customer.customer).Integer(customer.rows);
    if (customer.rate > 0) {
      line.Text(RateName(customer.rate));
    } else {
      line.Text(kSeveralRates);
    }
    // Choices of rate and method are written under cheapest pricing alone. Otherwise two empty
    // fields hold their place, so that the totals stay under their headings.
    if (report.cheapest) {
      line.Text(ChoiceText(customer.currentChoice)).Text(ChoiceText(customer.proposedChoice));
    } else {
      line.Empty().Empty();
    }
    line.Number(CentsText(customer.currentCents))
        .Number(CentsText(customer.proposedCents))
        .Number(CentsText(customer.ChangeCents()));
    // Empty when the customer's change has no percentage; the field is then left blank, which
    // keeps it distinct from a change of 0.
    const std::optional<double> percent = customer.ChangePercent();
    if (percent) {
      line.Shown(*percent, 2);
    } else {
      line.Empty();
    }
    line.End();
  }
  return out;
}

}  // namespace torve::cli
