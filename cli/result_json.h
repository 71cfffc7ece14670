#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/bill_request.h"
#include "cli/quoted_bill.h"

namespace torve::cli {

// The documents of the subcommands' --format json, each written by one
// function that the subcommand and the HTTP service share.

// quote: the bill of the request, written as it goes (cli/quote_json.h),
// already as its text.
std::string QuoteDocumentText(const BillRequest& request);
// compare: every rate under both methods, the cheapest flagged, break-even energies.
Json CompareDocument(const BillRequest& request);
// compare --map: the cheapest rate and method over demand and hours use.
Json CompareMapDocument(const BillRequest& request);
// breakeven: the two rates named by rates (raising UsageError naming name for
// anything but two different rates the demand allows) under the request's method.
Json BreakEvenDocument(const BillRequest& request, const std::vector<std::string>& rates,
                       std::string_view name);
// curve: the average-cost table.
Json CurveDocument(const BillRequest& request);

// A document as the subcommands write it: indented by two, a newline after.
std::string DocumentText(const Json& document);

}  // namespace torve::cli
