#pragma once

#include <string>
#include <vector>

#include "cli/bill_request.h"
#include "cli/curve_picture.h"
#include "cli/quote_pdf.h"
#include "cli/quoted_bill.h"

namespace torve::server {

// A JSON request's members name the bill's options as its messages do.
inline constexpr cli::BillOptionNames JSON_MEMBER_NAMES{
    .demand = "demand",
    .energy = "energy",
    .rkva = "rkva",
    .tax = "tax",
    .hours = "hours",
    .rate = "rate",
    .method = "method",
    .fuelRate = "fuel_rate",
    .customer = "customer",
};

// The endpoints, each with the members its subcommand's options give.
enum class OptionSet { kQuote, kCompare, kBreakEven, kCurve };

// A JSON request's options as the subcommand's would be.
struct RequestOptions {
  cli::BillOptions bill;
  bool map = false;                // compare
  std::vector<std::string> rates;  // breakeven
  cli::PictureOptions picture;     // curve
  cli::PdfOptions pdf;             // quote as PDF
};

// The options of a request's JSON object: numbers as JSON numbers or texts.
// Raises cli::UsageError naming the member for a member the endpoint does not
// take or a value of the wrong kind.
RequestOptions TakeRequestOptions(const cli::Json& body, OptionSet set);

}  // namespace torve::server
