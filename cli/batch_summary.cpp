/*
 * Accumulates billed and refused rows into one Summary per customer, then writes the summaries as
 * CSV or as JSON lines. Add finds the customer's position through index_, and both writers walk
 * summaries_ from the front, so output follows first appearance. Best, Status and Message are
 * worked out from a Summary at writing time and never stored, which keeps the two formats in
 * agreement.
 */
#include "cli/batch_summary.h"

#include <nlohmann/json.hpp>

#include "cli/batch_rows.h"
#include "cli/bill_request.h"
#include "cli/csv_writer.h"
#include "cli/quoted_bill.h"
#include "engine/cents_limit.h"
#include "engine/rate_method.h"

namespace torve::cli {

namespace {

constexpr std::string_view kStatusPartial = "partial";
// Cannot be a position in RATE_METHODS, so the writers must test for it before they cast the
// result to an index.
constexpr int kNoBest = -1;
constexpr std::string_view kTotalTooLarge =
    "the customer's total would be too large for the calculation";

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Gives both arms of the conditionals in AppendJsonLines the type nlohmann::json, so that an
// amount and a null can stand in one expression.
nlohmann::json CentsJson(std::int64_t cents) {
  return CentsNumber(cents);
}

}  // namespace

// The HLF rate gets no method suffix, so its column is distinct only while RATE_METHODS holds a
// single entry for that rate.
std::string RateMethodColumn(const RateMethod& rateMethod) {
  std::string column = Lower(RateName(rateMethod.rate));
  if (rateMethod.rate != RATE_HLF) column += "_" + std::string(MethodKey(rateMethod));
  return column;
}

std::string CustomerSummaries::Add(const RowTotals& row) {
  // A new customer is given the position the next push_back fills. Positions, unlike pointers,
  // stay good when the vector grows. A customer whose rows are all refused still gets an entry.
  auto [entry, added] = index_.try_emplace(row.customer, summaries_.size());
  if (added) summaries_.push_back(Summary{row.customer, 0, {}, 0, {}, {}});
  Summary& summary = summaries_[entry->second];
  // The reason is already in the row, so only its line is kept; a returned text means a refusal
  // decided here.
  if (!row.refusal.empty()) {
    summary.refusedLines.push_back(row.line);
    return {};
  }
  // Every sum first, so that a refused row leaves every total as it was.
  std::int64_t namedCents = summary.namedCents;
  std::array<std::int64_t, RATE_METHOD_COUNT> cents = summary.cents;
  // The sums are made on copies, and the first one past the limit stops the rest through the short
  // circuit.
  bool within = AddCentsWithinLimit(namedCents, row.namedCents);
  for (std::size_t i = 0; i < RATE_METHOD_COUNT; ++i) {
    within = within && AddCentsWithinLimit(cents[i], row.cents[i]);
  }
  if (!within) {
    summary.refusedLines.push_back(row.line);
    return std::string(kTotalTooLarge);
  }
  // Read before the count goes up: allowed starts as all false, so the first row has to set it and
  // later rows can only clear it. Rows allowing true, false, true leave false.
  const bool first = summary.rows == 0;
  ++summary.rows;
  summary.namedCents = namedCents;
  summary.cents = cents;
  for (std::size_t i = 0; i < RATE_METHOD_COUNT; ++i) {
    summary.allowed[i] = (first || summary.allowed[i]) && row.allowed[i];
  }
  return {};
}

// The result indexes RATE_METHODS and Summary::cents alike. With no billed row nothing is offered,
// so zero totals never pass for a cheapest choice.
int CustomerSummaries::Best(const Summary& summary) {
  Cheapest cheapest;
  for (std::size_t i = 0; i < RATE_METHOD_COUNT; ++i) {
    if (summary.rows > 0 && summary.allowed[i]) cheapest.Offer(RATE_METHODS[i], summary.cents[i]);
  }
  return cheapest.Found() ? static_cast<int>(RateMethodIndex(cheapest.Choice())) : kNoBest;
}

std::string CustomerSummaries::Status(const Summary& summary) {
  if (summary.refusedLines.empty()) return std::string(BATCH_STATUS_OK);
  return std::string(summary.rows == 0 ? BATCH_STATUS_REFUSED : kStatusPartial);
}

std::string CustomerSummaries::Message(const Summary& summary) {
  if (summary.refusedLines.empty()) return "";
  std::string lines;
  for (const std::int64_t line : summary.refusedLines) {
    if (!lines.empty()) lines += " ";
    lines += std::to_string(line);
  }
  const std::size_t count = summary.refusedLines.size();
  return std::to_string(count) + (count == 1 ? " row" : " rows") +
         " refused, not in the totals: line " + lines;
}

// The order of names must match the order of the calls in AppendCsv, with the RATE_METHODS columns
// in the middle of both.
std::string CustomerSummaries::CsvHeader() {
  std::string header = "customer,rows,refused_rows,named_total";
  for (const RateMethod& rateMethod : RATE_METHODS) {
    header += "," + RateMethodColumn(rateMethod);
  }
  return header + ",best_rate,best_rate_name,best_method,best_total,saving,status,message\n";
}

void CustomerSummaries::AppendCsv(std::string& out) const {
  for (const Summary& summary : summaries_) {
    CsvLine line(out);
    line.Text(summary.customer)
        .Integer(summary.rows)
        .Integer(static_cast<std::int64_t>(summary.refusedLines.size()));
    if (summary.rows > 0) {
      line.Number(CentsText(summary.namedCents));
    } else {
      line.Empty();
    }
    for (std::size_t i = 0; i < RATE_METHOD_COUNT; ++i) {
      if (summary.rows > 0 && summary.allowed[i]) {
        line.Number(CentsText(summary.cents[i]));
      } else {
        line.Empty();
      }
    }
    const int best = Best(summary);
    if (best == kNoBest) {
      // Five empty cells, best_rate to saving, keep status and message under their headings.
      line.Empty().Empty().Empty().Empty().Empty();
    } else {
      const RateMethod& rateMethod = RATE_METHODS[static_cast<std::size_t>(best)];
      const std::int64_t bestCents = summary.cents[static_cast<std::size_t>(best)];
      // rateNames_ is indexed by the rate number, not by the position in RATE_METHODS. The saving
      // can be negative when rows name different rates: named bills of 100 and 170 make 270, while
      // the best single choice for both rows may cost 320, a saving of -50.
      line.Integer(rateMethod.rate)
          .Text(rateNames_[static_cast<std::size_t>(rateMethod.rate)])
          .Text(MethodKey(rateMethod))
          .Number(CentsText(bestCents))
          .Number(CentsText(summary.namedCents - bestCents));
    }
    line.Text(Status(summary)).Text(Message(summary)).End();
  }
}

void CustomerSummaries::AppendJsonLines(std::string& out) const {
  for (const Summary& summary : summaries_) {
    nlohmann::json json = VersionedJson<nlohmann::json>();
    json["customer"] = summary.customer;
    json["rows"] = summary.rows;
    json["refused_rows"] = summary.refusedLines.size();
    json["named_total"] = summary.rows > 0 ? CentsJson(summary.namedCents) : nlohmann::json();
    nlohmann::json totals = nlohmann::json::object();
    for (std::size_t i = 0; i < RATE_METHOD_COUNT; ++i) {
      totals[RateMethodColumn(RATE_METHODS[i])] =
          summary.rows > 0 && summary.allowed[i] ? CentsJson(summary.cents[i]) : nlohmann::json();
    }
    json["totals"] = totals;
    const int best = Best(summary);
    if (best == kNoBest) {
      json["best"] = nullptr;
    } else {
      const RateMethod& rateMethod = RATE_METHODS[static_cast<std::size_t>(best)];
      const std::int64_t bestCents = summary.cents[static_cast<std::size_t>(best)];
      json["best"] = {{"rate", rateMethod.rate},
                      {"rate_name", rateNames_[static_cast<std::size_t>(rateMethod.rate)]},
                      {"method", MethodKey(rateMethod)},
                      {"total", CentsJson(bestCents)},
                      {"saving", CentsJson(summary.namedCents - bestCents)}};
    }
    json["status"] = Status(summary);
    json["message"] = Message(summary);
    // An indent of -1 keeps each object on one line, as JSON lines need. The replace handler puts
    // a replacement character for malformed UTF-8, where the default would throw.
    out += json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += '\n';
  }
}

}  // namespace torve::cli
