/*
 * Turns a request's JSON object into the options of one endpoint. A table says which endpoints
 * take which member; TakeRequestOptions looks each key up in it and Take stores the value in its
 * field. Values of the wrong kind and unknown members raise cli::UsageError with the member's name
 * in the message. Numbers stay texts here, since the bill's options hold texts.
 */
#include "server/request_options.h"

#include <array>
#include <limits>

#include "cli/command_line.h"

namespace torve::server {

namespace {

using cli::Json;

// Which endpoints take a member.
struct MemberUse {
  // The order of these four flags matters: the rows of kMembers fill them by position, as quote,
  // compare, breakEven, curve.
  bool quote;
  bool compare;
  bool breakEven;
  bool curve;
  bool Takes(OptionSet set) const {
    switch (set) {
      case OptionSet::kQuote:
        return quote;
      case OptionSet::kCompare:
        return compare;
      case OptionSet::kBreakEven:
        return breakEven;
      case OptionSet::kCurve:
        return curve;
    }
    return false;
  }
};

struct Member {
  std::string_view name;
  MemberUse use;
};

constexpr MemberUse kEvery{true, true, true, true};
// A row here only admits a member; its value is stored by the branch of the same name in Take. A
// row without a branch would be accepted and then ignored. As an example, method is taken by
// quote, breakeven and curve but not by compare.
constexpr std::array kMembers = {
    Member{"demand", kEvery},
    Member{"energy", kEvery},
    Member{"rkva", kEvery},
    Member{"tax", kEvery},
    Member{"hours", kEvery},
    Member{"fuel_rate", kEvery},
    Member{"customer", kEvery},
    Member{"rate", {true, false, false, true}},
    Member{"method", {true, false, true, true}},
    Member{"map", {false, true, false, false}},
    Member{"rates", {false, false, true, false}},
    Member{"width", {false, false, false, true}},
    Member{"height", {false, false, false, true}},
    Member{"paper", {true, false, false, false}},
    Member{"period", {true, false, false, false}},
};

// The largest width or height of a curve picture that a request may ask for.
constexpr int kLargestSide = 10000;

// Lists only the members that the endpoint takes, so the message for an unknown member never
// offers one that would be refused as well.
std::string MemberNames(OptionSet set) {
  std::string names;
  for (const Member& member : kMembers) {
    if (!member.use.Takes(set)) continue;
    names += names.empty() ? "" : ", ";
    names += member.name;
  }
  return names;
}

// A number member as the text a worksheet field would hold.
std::string NumberText(std::string_view name, const Json& value) {
  // A string passes through unchecked, so whether it is a number is not decided here. The JSON
  // number 75 becomes the text 75.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return value.dump();
  if (value.is_number_float()) return value.dump();
  throw cli::UsageError(std::string(name) + " '" + value.dump() + "': a number was expected");
}

std::string Text(std::string_view name, const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // A whole number is taken as well, so a customer or a rate may be written without quotes. A
  // fraction, a boolean, an array or an object is refused.
  if (value.is_number_integer()) return value.dump();
  throw cli::UsageError(std::string(name) + " '" + value.dump() + "': a text was expected");
}

int Side(std::string_view name, const Json& value) {
  // The kind is tested first because get would throw a JSON exception on a string, and Handle
  // would answer that with 500 instead of 400.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
      value.get<std::int64_t>() > kLargestSide) {
    throw cli::UsageError(std::string(name) + " '" + value.dump() + "': a whole number from 1 to " +
                          std::to_string(kLargestSide) + " was expected");
  }
  return value.get<int>();
}

// Takes the rates as one text or as an array: "m,l" and ["m", "l"] both give m and l. The number
// of rates is not checked here, and empty parts between commas are kept.
std::vector<std::string> Rates(const Json& value) {
  std::vector<std::string> rates;
  if (value.is_string()) {
    std::string_view text = value.get_ref<const std::string&>();
    while (true) {
      const std::size_t comma = text.find(',');
      rates.emplace_back(text.substr(0, comma));
      if (comma == std::string_view::npos) break;
      text.remove_prefix(comma + 1);
    }
    return rates;
  }
  if (value.is_array()) {
    for (const Json& rate : value) rates.push_back(Text("rates", rate));
    return rates;
  }
  throw cli::UsageError("rates '" + value.dump() +
                        "': two rates were expected, as in [\"m\", \"l\"]");
}

// The caller has already matched the member to the endpoint and left out null values, so only the
// kind of the value is checked here.
void Take(const Member& member, const Json& value, RequestOptions& options) {
  cli::BillOptions& bill = options.bill;
  const std::string_view name = member.name;
  if (name == "demand")
    bill.demand = NumberText(name, value);
  else if (name == "energy")
    bill.energy = NumberText(name, value);
  else if (name == "rkva")
    bill.rkva = NumberText(name, value);
  else if (name == "tax")
    bill.tax = NumberText(name, value);
  else if (name == "hours")
    bill.hours = NumberText(name, value);
  else if (name == "fuel_rate")
    bill.fuelRate = NumberText(name, value);
  else if (name == "customer")
    bill.customer = Text(name, value);
  else if (name == "rate")
    bill.rate = Text(name, value);
  else if (name == "method")
    bill.method = Text(name, value);
  else if (name == "rates")
    options.rates = Rates(value);
  else if (name == "width")
    options.picture.width = Side(name, value);
  else if (name == "height")
    options.picture.height = Side(name, value);
  else if (name == "period")
    options.pdf.servicePeriod = Text(name, value);
  else if (name == "paper") {
    options.pdf.paper = Text(name, value);
    if (options.pdf.paper != "a4" && options.pdf.paper != "letter") {
      throw cli::UsageError("paper '" + options.pdf.paper + "': a4 or letter was expected");
    }
  } else if (name == "map") {
    if (!value.is_boolean())
      throw cli::UsageError("map '" + value.dump() + "': true or false was expected");
    options.map = value.get<bool>();
  }
}

}  // namespace

// The body must be an object, which BodyObject ensures for the handlers.
RequestOptions TakeRequestOptions(const Json& body, OptionSet set) {
  RequestOptions options;
  for (const auto& [key, value] : body.items()) {
    const Member* found = nullptr;
    for (const Member& member : kMembers) {
      // A member that belongs to another endpoint is treated as unknown, so map in a quote request
      // is refused.
      if (member.name == key && member.use.Takes(set)) found = &member;
    }
    if (!found) {
      throw cli::UsageError("unknown member '" + key + "'; the members are " + MemberNames(set));
    }
    // A null counts as a member left out, and its option keeps the default. The name is checked
    // before this, so an unknown member is refused even when null.
    if (!value.is_null()) Take(*found, value, options);
  }
  if (set == OptionSet::kBreakEven && !body.contains("rates")) {
    throw cli::UsageError("rates: two rates were expected, as in [\"m\", \"l\"]");
  }
  return options;
}

}  // namespace torve::server
