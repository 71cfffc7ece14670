#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/bill_request.h"
#include "cli/json_writer.h"
#include "cli/quoted_bill.h"

namespace torve::cli {

// The order of an object's members: as the quote document lists them, or by
// name (the rows of batch's JSON Lines, as they have always been written).
enum class MemberOrder { kListed, kByName };

// What a quote's JSON object is written from.
struct QuoteFacts {
  const BillRequest& request;
  const QuotedBill& quote;
  std::string_view customer;
  MemberOrder order = MemberOrder::kListed;
};

// One member of the quote's object: its name and the function that writes
// it (name, then value).
struct QuoteMember {
  using Write = void (*)(JsonWriter& json, std::string_view name, const QuoteFacts& facts);
  std::string_view name;
  Write write;
};

// The quote's members (schema_version, inputs, rate, lines, totals) in their
// listed order: one list for the quote document and batch's rows.
std::span<const QuoteMember> QuoteMembers();

// The quote's object written into json, its members in facts.order.
void WriteQuoteObject(JsonWriter& json, const QuoteFacts& facts);

// `quote --format json`: the object indented by two, a newline after.
std::string QuoteDocumentText(const BillRequest& request, const QuotedBill& quote);

}  // namespace torve::cli
