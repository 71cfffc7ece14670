/*
 * Writes a quote as a JSON object from two constexpr tables, one for the quote's members and one
 * for the members of each bill line. Every table row pairs a name with a function that writes the
 * key and then the value, so adding a member means adding one row. Each table also has a copy
 * sorted by name at compile time, and the order in QuoteFacts chooses which copy is walked, for
 * the outer object and its lines alike. QuoteDocumentText wraps this for a single quote, while
 * QuoteMembers lends the listed table to other callers.
 */
#include "cli/quote_json.h"

#include <algorithm>
#include <array>

#include "cli/result_json.h"
#include "engine/rate_method.h"

namespace torve::cli {

namespace {

// The members of one bill line, as the quote lists them.
struct LineMember {
  std::string_view name;
  // A plain function pointer suffices because the table's lambdas capture nothing, which also lets
  // the table be constexpr.
  void (*write)(JsonWriter& json, std::string_view name, const BillLine& line);
};

// The row order here is the listed order of a line's members. A writer may leave its member out
// altogether, so lines need not all have the same keys.
constexpr LineMember kLineMembers[] = {
    {"label", [](JsonWriter& json, std::string_view name,
                 const BillLine& line) { json.PlainKey(name).String(line.label); }},
    {"block",
     [](JsonWriter& json, std::string_view name, const BillLine& line) {
       // Zero means the line has no block, and then no key is written. Quantity and price differ:
       // their keys stay and the value is null.
       if (line.block > 0) json.PlainKey(name).Integer(line.block);
     }},
    {"step",
     [](JsonWriter& json, std::string_view name, const BillLine& line) {
       if (line.step > 0) json.PlainKey(name).Integer(line.step);
     }},
    {"quantity",
     [](JsonWriter& json, std::string_view name, const BillLine& line) {
       // The key goes out before the choice, so it is present with either a number or null. The
       // unit below follows the same flag, which keeps the two null together.
       json.PlainKey(name);
       line.hasQuantity ? json.Shown(line.quantity.value(), line.quantityDecimals) : json.Null();
     }},
    {"unit",
     [](JsonWriter& json, std::string_view name, const BillLine& line) {
       json.PlainKey(name);
       line.hasQuantity ? json.String(line.quantityUnit) : json.Null();
     }},
    {"price",
     [](JsonWriter& json, std::string_view name, const BillLine& line) {
       // Price has its own flag, separate from the quantity's, and price_unit follows it. The
       // number of decimals comes from the line, since prices differ in precision.
       json.PlainKey(name);
       line.hasPrice ? json.Shown(line.price, line.priceDecimals) : json.Null();
     }},
    {"price_unit",
     [](JsonWriter& json, std::string_view name, const BillLine& line) {
       json.PlainKey(name);
       line.hasPrice ? json.String(line.priceUnit) : json.Null();
     }},
    {"amount",
     [](JsonWriter& json, std::string_view name, const BillLine& line) {
       json.PlainKey(name).Shown(line.amount, MONEY_DECIMALS);
     }},
};

// Sorts a copy during compilation and leaves the listed table as it is. Names compare byte by byte
// and a prefix comes first, so the line members become amount, block, label, price, price_unit,
// quantity, step, unit. Member must be default constructible, because the array is filled only
// after it is created.
template <typename Member, std::size_t count>
constexpr std::array<Member, count> ByName(const Member (&members)[count]) {
  std::array<Member, count> sorted{};
  std::copy(std::begin(members), std::end(members), sorted.begin());
  std::sort(sorted.begin(), sorted.end(),
            [](const Member& a, const Member& b) { return a.name < b.name; });
  return sorted;
}

constexpr auto kLineMembersByName = ByName(kLineMembers);

// Has the signature of QuoteMember's write function, so the nested array can sit in kQuoteMembers
// like a plain value. It passes the order on to each line's object. A quote without lines gives an
// empty array.
void WriteLines(JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
  json.PlainKey(name).BeginArray();
  for (const BillLine& line : facts.quote.lines) {
    json.BeginObject();
    if (facts.order == MemberOrder::kByName) {
      for (const LineMember& member : kLineMembersByName) member.write(json, member.name, line);
    } else {
      for (const LineMember& member : kLineMembers) member.write(json, member.name, line);
    }
    json.EndObject();
  }
  json.EndArray();
}

// The row order is the member order of the quote document, so moving a row changes the output. The
// customer is taken from the facts rather than from the quote's inputs, which lets a caller supply
// the name separately.
constexpr QuoteMember kQuoteMembers[] = {
    {SCHEMA_VERSION_MEMBER, [](JsonWriter& json, std::string_view name,
                               const QuoteFacts&) { json.PlainKey(name).Integer(SCHEMA_VERSION); }},
    {"family",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).String(facts.request.familyName);
     }},
    {"customer", [](JsonWriter& json, std::string_view name,
                    const QuoteFacts& facts) { json.PlainKey(name).String(facts.customer); }},
    {"demand_kw",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).Integer(facts.quote.inputs.billingDemandKw);
     }},
    {"energy_kwh",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).Integer(facts.quote.inputs.energyKwh);
     }},
    {"rkva",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       // The decimals are chosen from the value itself, not fixed as they are for money.
       const float rkva = facts.quote.inputs.excessReactiveRkva;
       json.PlainKey(name).Shown(rkva, TypedDecimals(rkva));
     }},
    {"tax_percent",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).Number(facts.quote.inputs.taxPercent);
     }},
    {"hours_in_month",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).Integer(facts.quote.inputs.hoursInMonth);
     }},
    {"rate",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).Integer(facts.quote.inputs.selectedRate);
     }},
    {"rate_name",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).String(RateScheduleName(facts.request, facts.quote.inputs.selectedRate));
     }},
    {"method",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       // The key is looked up from the rate and the calculation method together; neither is enough
       // alone.
       json.PlainKey(name).String(
           MethodKey({facts.quote.inputs.selectedRate, facts.quote.settings.calcMethod}));
     }},
    {"fuel_name",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).String(DataText(facts.quote.settings.fcrName));
     }},
    {"fuel_rate",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).Number(facts.quote.settings.fcrRate);
     }},
    {"rate_adjustment_name",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).String(DataText(facts.request.family.rates.rateAdjName));
     }},
    {"rate_adjustment_percent",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).Number(facts.request.family.rates.rateAdjPercent);
     }},
    {"lines", WriteLines},
    {"subtotal",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       // The subtotal is read through the panel, so it agrees with the one QuoteText and the CSV
       // row give.
       json.PlainKey(name).Shown(PanelSubtotal(facts.quote.panel, facts.quote.bill),
                                 MONEY_DECIMALS);
     }},
    {"total",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).Shown(facts.quote.bill.payableTotal, MONEY_DECIMALS);
     }},
    {"minimum_bill",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       json.PlainKey(name).Bool(facts.quote.bill.minimumBill);
     }},
    {"average_cost_cents_per_kwh",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       // The bill says whether an average cost can be shown. When it cannot, this is null where
       // the text form prints -.- and the CSV leaves the field empty.
       const BillResult& bill = facts.quote.bill;
       json.PlainKey(name);
       bill.averageCostShown ? json.Shown(bill.averageCostCents, AVERAGE_COST_DECIMALS)
                             : json.Null();
     }},
    {"hours_use",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       // Cut to a tenth first, so that Shown has nothing left to round up.
       json.PlainKey(name).Shown(ShownHoursUse(facts.quote.bill.hoursUse), HOURS_USE_DECIMALS);
     }},
    {"load_factor_percent",
     [](JsonWriter& json, std::string_view name, const QuoteFacts& facts) {
       // Only the hours-in-month panel has a load factor; for other panels the key stays with
       // null.
       json.PlainKey(name);
       facts.quote.panel == BillPanel::kHoursInMonth
           ? json.Shown(facts.quote.bill.loadFactorPercent, LOAD_FACTOR_DECIMALS)
           : json.Null();
     }},
    {"break_even", [](JsonWriter& json, std::string_view name,
                      const QuoteFacts&) { json.PlainKey(name).Null(); }},
};

constexpr auto kQuoteMembersByName = ByName(kQuoteMembers);

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run. It is the
// listed order, whatever order a caller puts in its facts.
std::span<const QuoteMember> QuoteMembers() {
  return kQuoteMembers;
}

void WriteQuoteObject(JsonWriter& json, const QuoteFacts& facts) {
  json.BeginObject();
  if (facts.order == MemberOrder::kByName) {
    for (const QuoteMember& member : kQuoteMembersByName) member.write(json, member.name, facts);
  } else {
    for (const QuoteMember& member : kQuoteMembers) member.write(json, member.name, facts);
  }
  json.EndObject();
}

std::string QuoteDocumentText(const BillRequest& request, const QuotedBill& quote) {
  std::string text;
  JsonWriter json(text, 2);
  // The facts leave out the order and so keep the default, kListed. They hold references and a
  // view of the customer name, which are good here because the temporary is used up within this
  // call.
  WriteQuoteObject(json, {request, quote, quote.inputs.customerName});
  text += '\n';
  return text;
}

std::string QuoteDocumentText(const BillRequest& request) {
  return QuoteDocumentText(request, QuoteBill(request));
}

}  // namespace torve::cli
