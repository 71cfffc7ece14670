#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rates/rate_family_loader.h"
#include "state/bill_inputs.h"
#include "state/program_settings.h"

namespace CLI {
class App;
}

namespace torve::cli {

// The options of one bill, as typed: every number as the text a worksheet
// field would hold. An empty text takes the worksheet's default.
struct BillOptions {
  std::string dir = ".";
  std::string family;
  std::string demand;
  std::string energy;
  std::string rkva;
  std::string tax;
  std::string hours;
  std::string rate;
  std::string method;
  std::string fuelRate;
  std::string customer;
  // Whether the subcommand bills one rate (it has --rate), set by AddBillOptions.
  bool oneRate = true;
};

// --dir, --family, --demand, --energy, --rkva, --tax, --hours, --rate,
// --method, --fuel-rate and --customer; a subcommand that prices every rate
// or method leaves those options out, one that reads its bills from rows
// leaves out the bill's own numbers and customer too.
struct BillOptionSet {
  bool rate = true;
  bool method = true;
  bool bill = true;
};
void AddBillOptions(CLI::App& command, BillOptions& options, BillOptionSet set = {});

// A bill ready to compute: the family from its files, the settings as the
// worksheet would start with them (DEFAULT.DAT's method, the family's fuel
// rate) changed by the options, and the inputs converted by the worksheet
// fields' own rules and normalised as the worksheet normalises them.
struct BillRequest {
  LoadedFamily family;
  std::string familyName;  // the NAME of FIL<NAME>.DAT
  ProgramSettings settings;
  BillInputs inputs;
  // What the worksheet's rules changed of the numbers as typed, for stderr:
  // "hours in month raised to 1", ...
  std::vector<std::string> notes;
};

// Raises UsageError for a request the worksheet would not take (a text that
// is not a number or does not fit its field, a negative number, a rate the
// demand does not allow, an unknown family, rate or method) and RuntimeError
// for a data file that cannot be read.
BillRequest ResolveBillRequest(const BillOptions& options);

// The names the messages give the bill's options: the command line's by
// default, a JSON request's members in the HTTP service.
struct BillOptionNames {
  std::string_view demand = "--demand";
  std::string_view energy = "--energy";
  std::string_view rkva = "--rkva";
  std::string_view tax = "--tax";
  std::string_view hours = "--hours";
  std::string_view rate = "--rate";
  std::string_view method = "--method";
  std::string_view fuelRate = "--fuel-rate";
  std::string_view customer = "--customer";
};

// A family read once for many requests: its files and DEFAULT.DAT's method
// and customer where there is one. Raises as ResolveBillRequest does for the
// directory, the family and their files.
struct BillFamily {
  LoadedFamily family;
  std::string familyName;
  std::int16_t calcMethod = 0;
  std::string customerName;  // UTF-8
};
BillFamily ReadBillFamily(const std::string& dir, const std::string& family);

// The request of the options on a family already read (their dir and family
// are not looked at), every message naming the options by names.
BillRequest ResolveBillRequest(const BillOptions& options, const BillFamily& family,
                               const BillOptionNames& names);

// Raises FailureError, saying which, unless the directory exists and is one.
void RequireDataDirectory(const std::string& directory);

// The message for a directory without a catalogue, with how to name the right one.
std::string NoCataloguesMessage(const std::string& directory);

// Puts the text of a number into its worksheet field (the field's text and
// number), converted by the field's own rule; an empty text leaves the
// field's default. Raises UsageError naming name ("--demand '-5': must not be
// negative") for a text the field would not take: longer than the field, not
// a number, negative, too large for its type.
void TakeNumberText(std::string_view name, std::string_view text, std::int16_t field,
                    std::string& fieldText, BillInputs& inputs);

// A rate by its name, initial or number; a method by its name. Raise
// UsageError naming name.
std::int16_t ParseRate(std::string_view name, std::string_view text);
std::int16_t ParseMethod(std::string_view name, std::string_view text);

// The rate of a bill at a (normalised) billing demand: the one asked for when
// the demand allows it, else the lowest the demand allows. Raises UsageError
// naming name for a rate the demand does not allow.
std::int16_t ChosenRate(std::string_view name, std::optional<std::int16_t> rate,
                        std::int32_t billingDemandKw);

// Why a rate cannot be chosen at a billing demand, or "" when it can:
// "needs a billing demand of at least 500 kW".
std::string RateRefusal(std::int16_t rate, std::int32_t billingDemandKw);

// The worksheet's name of a rate (1 to 4), as the rate chooser shows it.
const std::string& RateName(std::int16_t rate);

// The family's name of a rate (1 to 4), as its rate schedules call it, in
// UTF-8 (the data files write it in code page 437).
std::string RateScheduleName(const BillRequest& request, std::int16_t rate);

// A data file's text (code page 437) as every output writes it: UTF-8.
std::string DataText(std::string_view cp437);

// Raises UsageError unless a text from the user (an option, a cell) is
// well-formed UTF-8.
void RequireUtf8(std::string_view name, std::string_view text);

}  // namespace torve::cli
