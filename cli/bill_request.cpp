/*
 * Turns the texts of a bill's options into a BillRequest ready to compute. TakeOptions converts
 * and checks the texts without needing the family, ChooseCatalogue and ReadRateFamily bring in the
 * data files, and Resolve merges the two with DEFAULT.DAT's values, normalises the inputs and only
 * then settles the rate. One overload of ResolveBillRequest runs the whole path for a single bill;
 * ReadBillFamily does the file part once, so that the other overload can serve many requests from
 * it. Bad input leaves as an exception, so no half-made request is returned.
 */
#include "cli/bill_request.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "engine/bill_engine.h"
#include "engine/common_charges.h"
#include "engine/rate_eligibility.h"
#include "engine/rate_method.h"
#include "options/defaults_file.h"
#include "options/options_screen.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/runtime_error.h"
#include "screen/numeric_value.h"
#include "state/constants.h"
#include "state/working_state.h"
#include "ui/field_numbers.h"
#include "ui/worksheet_layout.h"

namespace torve::cli {

namespace {

// The prefix and suffix must stay the fixed ends of this pattern, since FamilyNameOf cuts them off
// by length alone.
constexpr std::string_view kCataloguePattern = "FIL*.DAT";
constexpr std::string_view kCataloguePrefix = "FIL";
constexpr std::string_view kCatalogueSuffix = ".DAT";

// The unsigned char parameter matters: toupper does not accept the negative values a plain char
// can give for bytes above 127.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Steps over the digits from i; their count.
std::size_t SkipDigits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i - start;
}

// A whole number text as a worksheet field reads it: a sign, digits (grouped
// by threes with commas or not), a point and decimals, an exponent.
bool IsNumberText(std::string_view text) {
  // i moves through the text once, each part taking what it recognises; whatever is left over
  // fails the comparison at the end, trailing spaces included.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t leading = SkipDigits(text, i);
  // Commas may follow only one to three leading digits, and each must be followed by exactly
  // three. "1,234,567" passes and "12,34" fails here; "1234,567" skips this block, stops at the
  // comma and fails at the end.
  if (leading > 0 && leading <= 3 && i < text.size() && text[i] == ',') {
    while (i < text.size() && text[i] == ',') {
      ++i;
      if (SkipDigits(text, i) != 3) return false;
    }
  }
  std::size_t decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    decimals = SkipDigits(text, i);
  }
  // One digit on either side of the point is enough: ".5" and "5." pass, while "", "-" and "." do
  // not.
  if (leading == 0 && decimals == 0) return false;
  // D marks an exponent just as E does, so "1.5D3" is a number; an exponent letter without digits,
  // as in "1E", is not.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (SkipDigits(text, i) == 0) return false;
  }
  return i == text.size();
}

// A text of digits alone, the commonest kind, reads as the whole number it
// spells; short enough to be exact, it is what NumericValueWithGrouping gives.
bool DigitsValue(std::string_view text, double& value) {
  // The largest 15-digit number, 999,999,999,999,999, is below 2^53, so the double holds it
  // exactly and the 64-bit sum cannot overflow. Longer texts are left to the general conversion.
  constexpr std::size_t kExactDigits = 15;
  if (text.empty() || text.size() > kExactDigits) return false;
  std::uint64_t whole = 0;
  for (const char c : text) {
    // A sign, comma, point or exponent ends the quick path with value untouched, and
    // TakeNumberText goes on to the full check.
    if (!IsDigit(c)) return false;
    whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
  }
  value = static_cast<double>(whole);
  return true;
}

// The family name of a catalogue file name: FILZR.DAT -> ZR.
std::string FamilyNameOf(const std::string& catalogue) {
  // The name must be at least as long as prefix and suffix together, or the unsigned subtraction
  // wraps; names matched by kCataloguePattern are. FILZR.DAT has 9 characters, and 9 - 3 - 4
  // leaves the 2 of ZR.
  const std::string upper = Upper(catalogue);
  const std::string name = upper.substr(
      kCataloguePrefix.size(), upper.size() - kCataloguePrefix.size() - kCatalogueSuffix.size());
  // A file name is UTF-8 where it is valid; else a DOS name in the code page.
  return IsValidUtf8(name) ? name : Cp437ToUtf8(name);
}

std::string JoinedFamilyNames(const std::vector<std::string>& catalogues) {
  std::string names;
  for (const std::string& catalogue : catalogues) {
    if (!names.empty()) names += ", ";
    names += FamilyNameOf(catalogue);
  }
  return names;
}

// The catalogue the options name, or the only one in the directory.
std::string ChooseCatalogue(const DosFileSystem& files, const BillOptions& options) {
  const std::vector<std::string> catalogues = files.FindMatchingFiles(kCataloguePattern);
  if (catalogues.empty()) {
    RequireListable(files);
    throw FailureError(NoCataloguesMessage(files.directory().string()));
  }
  // Without --family a lone catalogue is taken; with several, the choice is left to the user and
  // the message lists them.
  if (options.family.empty()) {
    if (catalogues.size() > 1) {
      throw UsageError("the directory holds several families (" + JoinedFamilyNames(catalogues) +
                       "): choose one with --family");
    }
    return catalogues.front();
  }
  // Both sides are compared in upper case, so "zr" finds FILZR.DAT. The name is returned as the
  // directory listing gave it, not in upper case, because a file system may tell the cases apart.
  const std::string wanted =
      Upper(std::string(kCataloguePrefix) + options.family + std::string(kCatalogueSuffix));
  for (const std::string& catalogue : catalogues) {
    if (Upper(catalogue) == wanted) return catalogue;
  }
  throw UsageError("no family " + options.family + " (FIL" + options.family +
                   ".DAT) in the directory; it holds " + JoinedFamilyNames(catalogues));
}

std::string DemandText(std::int32_t kw) {
  return std::to_string(kw) + " kW";
}

// The numbers the worksheet's rules billed other than typed.
std::vector<std::string> ChangedInputNotes(const BillOptions& options, const BillInputs& inputs) {
  std::vector<std::string> notes;
  // Only a demand that was typed can be reported as raised; a default the user never saw gives no
  // note.
  if (!options.demand.empty() &&
      NumericValueWithGrouping(options.demand) < inputs.billingDemandKw) {
    notes.push_back("billing demand raised to " + inputs.billingDemandText +
                    " kW, the least a bill takes");
  }
  // When a single rate other than HLF is billed the hours have no effect, so this note takes the
  // place of those on raising or cutting. A subcommand without --rate goes to the next branch
  // whatever rate is selected.
  if (!options.hours.empty() && options.oneRate && inputs.selectedRate != RATE_HLF) {
    notes.push_back("--hours is billed by the " + RateName(RATE_HLF) + " rate only, not by " +
                    RateName(inputs.selectedRate));
  } else if (!options.hours.empty()) {
    const double typed = NumericValueWithGrouping(options.hours);
    if (typed < inputs.hoursInMonth) {
      notes.push_back("hours in month raised to " + std::to_string(inputs.hoursInMonth));
    } else if (typed > inputs.hoursInMonth + 0.5) {
      // Up to half an hour above the stored whole number counts as rounding, not as a cut: against
      // 720, a typed 720.4 gives no note and 721 does.
      notes.push_back("hours in month cut to " + std::to_string(inputs.hoursInMonth));
    }
  }
  return notes;
}

}  // namespace

void RequireDataDirectory(const std::string& directory) {
  // With an error_code the queries do not throw. One that fails returns false, so it too ends in a
  // FailureError naming the directory.
  std::error_code error;
  if (!std::filesystem::exists(directory, error)) {
    throw FailureError("the directory " + directory + " does not exist");
  }
  if (!std::filesystem::is_directory(directory, error)) {
    throw FailureError(directory + " is not a directory");
  }
}

std::string NoCataloguesMessage(const std::string& directory) {
  return "no " + std::string(kCataloguePattern) + " files found in " + directory +
         "; name the folder of the rate files with --dir (from the repository's root: --dir data)";
}

void TakeNumberText(std::string_view name, std::string_view text, std::int16_t field,
                    std::string& fieldText, BillInputs& inputs) {
  // The defaults already in inputs and fieldText stand for an option left out.
  if (text.empty()) return;
  const auto quoted = [&] { return std::string(name) + " '" + std::string(text) + "': "; };
  const auto width = static_cast<std::size_t>(WorksheetFieldOf(field).width);
  // The length is checked before the text is parsed, so a number too long for its field is refused
  // even if its value would fit.
  if (text.size() > width) {
    throw UsageError(quoted() + "the field takes at most " + std::to_string(width) + " characters");
  }
  double value = 0;
  if (!DigitsValue(text, value)) {
    if (!IsNumberText(text)) throw UsageError(quoted() + "a number was expected");
    value = NumericValueWithGrouping(text);
    // Only texts outside the quick path can carry a sign. Negative zero is not below 0 and passes,
    // which is why the sign is removed afterwards.
    if (value < 0) throw UsageError(quoted() + "must not be negative");
  }
  // A zero is written without a sign ("-0" and "-0.0" as "0", "0.0").
  fieldText = value == 0 && text.starts_with('-') ? text.substr(1) : text;
  // The field's own conversion decides what fits; its RuntimeError is turned into a UsageError
  // that names the option. fieldText is already set by then, so inputs should be dropped after a
  // throw.
  try {
    SetFieldNumber(inputs, field, value);
  } catch (const RuntimeError&) {
    throw UsageError(quoted() + "too large for its field");
  }
}

// Case is ignored, and the name, its first letter or the rate's number will do. Rates are tried in
// rising order, so if two names ever shared an initial, the lower rate would win.
std::int16_t ParseRate(std::string_view name, std::string_view text) {
  const std::string wanted = Lower(std::string(text));
  for (std::int16_t rate = RATE_SMALL; rate <= RATE_HLF; ++rate) {
    const std::string rateName = Lower(RateName(rate));
    if (wanted == rateName || wanted == rateName.substr(0, 1) || wanted == std::to_string(rate)) {
      return rate;
    }
  }
  throw UsageError(std::string(name) + " '" + std::string(text) +
                   "': small, medium, large or hlf was expected");
}

std::int16_t ParseMethod(std::string_view name, std::string_view text) {
  if (const std::optional<std::int16_t> method = MethodOfKey(text)) return *method;
  throw UsageError(std::string(name) + " '" + std::string(text) +
                   "': standard or shortcut was expected");
}

// billingDemandKw must be the normalised demand, or the rate is judged by a figure that is not
// billed. RateRefusedError, a type of its own, sets a rate the demand rules out apart from a
// mistyped one. For a range starting at 500 kW and a demand of 200, the message ends "needs a
// billing demand of at least 500 kW (the demand is 200 kW)".
std::int16_t ChosenRate(std::string_view name, std::optional<std::int16_t> rate,
                        std::int32_t billingDemandKw) {
  if (!rate) return AllowedRatesFor(billingDemandKw).lowest;
  const std::string refusal = RateRefusal(*rate, billingDemandKw);
  if (!refusal.empty()) {
    throw RateRefusedError(std::string(name) + " " + RateName(*rate) + " " + refusal +
                           " (the demand is " + DemandText(billingDemandKw) + ")");
  }
  return *rate;
}

// The rate is used as the index without a check, so it must be 1 to 4. The static copies the names
// out of the temporary WorkingState, which keeps the returned reference good for the rest of the
// run.
const std::string& RateName(std::int16_t rate) {
  // The worksheet's rate names as a working state starts with them, made once.
  static const auto kRateNames = WorkingState{}.rateNames;
  return kRateNames[static_cast<std::size_t>(rate)];
}

std::string RateScheduleName(const BillRequest& request, std::int16_t rate) {
  return DataText(request.family.rates.rateScheduleNames[static_cast<std::size_t>(rate)]);
}

std::string DataText(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

// The message gives the size instead of the text, since quoting it would put the malformed bytes
// into the output.
void RequireUtf8(std::string_view name, std::string_view text) {
  if (!IsValidUtf8(text)) {
    throw UsageError(std::string(name) + ": not valid UTF-8 text (" + std::to_string(text.size()) +
                     " bytes)");
  }
}

// Both ends of the range belong to it: with a range from 500 kW, a demand of 500 is accepted and
// 499 refused.
std::string RateRefusal(std::int16_t rate, std::int32_t billingDemandKw) {
  const DemandRange range = DemandRangeFor(rate);
  if (billingDemandKw < range.fromKw) {
    return "needs a billing demand of at least " + DemandText(range.fromKw);
  }
  if (billingDemandKw > range.toKw) {
    return "needs a billing demand of at most " + DemandText(range.toKw);
  }
  return "";
}

// CLI11 keeps references to the members of options and fills them while parsing, so options must
// outlive the parse. An option that set leaves out keeps its empty text, which later steps read as
// not given.
void AddBillOptions(CLI::App& command, BillOptions& options, BillOptionSet set) {
  command.add_option("--dir", options.dir, "Directory of the data files")->capture_default_str();
  command.add_option("--family", options.family,
                     "Rate family NAME of the catalogue FIL<NAME>.DAT (needed only when the "
                     "directory holds several)");
  if (set.bill) {
    command.add_option("--demand", options.demand,
                       "Billing demand, kW (default " + BillInputs{}.billingDemandText + ")");
    command.add_option("--energy", options.energy, "Energy used, kWh (default 0)");
    command.add_option("--rkva", options.rkva, "Excess reactive demand, RKVA (default 0)");
    command.add_option("--tax", options.tax, "Sales tax percentage (default 0)");
    command.add_option("--hours", options.hours, "Hours in the month, HLF only (default 720)");
  }
  // ChangedInputNotes needs this to know whether the typed hours may go unused by the one rate
  // billed.
  options.oneRate = set.rate;
  if (set.rate) {
    command.add_option("--rate", options.rate,
                       "small, medium, large or hlf, or its initial (default the lowest rate "
                       "the demand allows)");
  }
  if (set.method) {
    command.add_option("--method", options.method,
                       "standard or shortcut (default DEFAULT.DAT's method, else standard)");
  }
  command.add_option("--fuel-rate", options.fuelRate,
                     "Fuel cost recovery rate, dollars per kWh (default the family's)");
  if (set.bill) {
    command.add_option("--customer", options.customer, "Customer name (default DEFAULT.DAT's)");
  }
}

namespace {

// The options' own numbers, names and choices, checked before any file is read.
struct TakenOptions {
  BillInputs inputs;
  std::optional<std::int16_t> rate;
  std::optional<std::int16_t> method;
};

// Stops at the first text that is refused, so the order here decides which of several mistakes is
// reported.
TakenOptions TakeOptions(const BillOptions& options, const BillOptionNames& names) {
  TakenOptions taken;
  BillInputs& inputs = taken.inputs;
  TakeNumberText(names.demand, options.demand, FIELD_BILLING_DEMAND, inputs.billingDemandText,
                 inputs);
  TakeNumberText(names.energy, options.energy, FIELD_ENERGY, inputs.energyText, inputs);
  TakeNumberText(names.rkva, options.rkva, FIELD_EXCESS_REACTIVE, inputs.excessReactiveText,
                 inputs);
  TakeNumberText(names.tax, options.tax, FIELD_TAX_PERCENT, inputs.taxPercentText, inputs);
  TakeNumberText(names.hours, options.hours, FIELD_HOURS_IN_MONTH, inputs.hoursInMonthText, inputs);
  RequireUtf8(names.customer, options.customer);
  // The fuel rate is only checked here and its value is not kept. Resolve converts the same text
  // again and relies on this check having passed.
  if (!options.fuelRate.empty()) {
    if (options.fuelRate.size() > static_cast<std::size_t>(FUEL_RATE_WIDTH) ||
        !IsNumberText(options.fuelRate)) {
      throw UsageError(std::string(names.fuelRate) + " '" + options.fuelRate +
                       "': a number of at most " + std::to_string(FUEL_RATE_WIDTH) +
                       " characters was expected");
    }
    if (!IsAllowedFuelRate(NumericValueWithGrouping(options.fuelRate))) {
      throw UsageError(std::string(names.fuelRate) + " '" + options.fuelRate +
                       "': a fuel rate is never below 0");
    }
  }
  // An empty optional means the option was not given, which leaves the fallback to Resolve and
  // ChosenRate.
  if (!options.rate.empty()) taken.rate = ParseRate(names.rate, options.rate);
  if (!options.method.empty()) taken.method = ParseMethod(names.method, options.method);
  return taken;
}

// The taken options on the family: its fuel rate and DEFAULT.DAT's method and
// customer where the options give none, then the worksheet's normalisation and the rate.
BillRequest Resolve(const BillOptions& options, TakenOptions taken, const LoadedFamily& family,
                    std::string familyName, std::int16_t storedMethod,
                    const std::string& storedCustomer, const BillOptionNames& names) {
  // The family is copied because the caller may use the same one for further requests.
  BillRequest request;
  request.family = family;
  request.familyName = std::move(familyName);
  request.settings.calcMethod = taken.method ? *taken.method : storedMethod;
  request.settings.fcrName = family.fcrName;
  request.settings.fcrRate = family.fcrRate;
  // The family's rate is set first, so a typed one replaces it, even a typed 0.
  if (!options.fuelRate.empty()) {
    request.settings.fcrRate = NumericValueWithGrouping(options.fuelRate);
  }
  BillInputs& inputs = request.inputs;
  // This replaces the whole of inputs, so the customer's name has to be set after it.
  inputs = std::move(taken.inputs);
  inputs.customerName = options.customer.empty() ? storedCustomer : options.customer;
  // The demand allows the rate asked for, else the lowest it allows is taken.
  inputs = NormalisedInputs(inputs);
  // Comes after NormalisedInputs, which may raise the demand the rate is judged by, and before
  // ChangedInputNotes, which looks at the selected rate.
  inputs.selectedRate = ChosenRate(names.rate, taken.rate, inputs.billingDemandKw);
  request.notes = ChangedInputNotes(options, inputs);
  return request;
}

// DEFAULT.DAT as the worksheet reads it, where there is one.
std::optional<StoredDefaults> ReadStoredDefaultsIfAny(const DosFileSystem& files) {
  // Only a missing file counts as having no defaults. Any other RuntimeError is thrown on, so a
  // DEFAULT.DAT that cannot be read is not passed over in silence.
  try {
    return ReadStoredDefaults(files);
  } catch (const RuntimeError& error) {
    if (error.number() != kErrorFileNotFound) throw;
  }
  return std::nullopt;
}

}  // namespace

// The options are checked before the directory, so a mistyped number is reported even when the
// directory is wrong too.
BillRequest ResolveBillRequest(const BillOptions& options) {
  const BillOptionNames names;
  TakenOptions taken = TakeOptions(options, names);
  RequireDataDirectory(options.dir);
  const DosFileSystem files(options.dir);
  const std::string catalogue = ChooseCatalogue(files, options);
  const LoadedFamily family = ReadRateFamily(files, catalogue);
  // The program's own method stands when neither the options nor a DEFAULT.DAT give one; the
  // customer then stays empty.
  ProgramSettings defaults;
  std::int16_t storedMethod = defaults.calcMethod;
  std::string storedCustomer;
  // DEFAULT.DAT is read only for what the options leave out.
  if (!taken.method || options.customer.empty()) {
    if (std::optional<StoredDefaults> stored = ReadStoredDefaultsIfAny(files)) {
      storedMethod = stored->calcMethod;
      // The command line speaks UTF-8; DEFAULT.DAT holds code page 437.
      storedCustomer = Cp437ToUtf8(stored->customerName);
    }
  }
  return Resolve(options, std::move(taken), family, FamilyNameOf(catalogue), storedMethod,
                 storedCustomer, names);
}

// DEFAULT.DAT is read here whatever the later requests will hold, since each of them may leave out
// the method or the customer.
BillFamily ReadBillFamily(const std::string& dir, const std::string& family) {
  BillOptions options;
  options.dir = dir;
  options.family = family;
  RequireDataDirectory(options.dir);
  const DosFileSystem files(options.dir);
  const std::string catalogue = ChooseCatalogue(files, options);
  BillFamily read;
  read.family = ReadRateFamily(files, catalogue);
  read.familyName = FamilyNameOf(catalogue);
  read.calcMethod = ProgramSettings{}.calcMethod;
  if (std::optional<StoredDefaults> stored = ReadStoredDefaultsIfAny(files)) {
    read.calcMethod = stored->calcMethod;
    read.customerName = Cp437ToUtf8(stored->customerName);
  }
  return read;
}

// The directory is not read again: stored method and customer come from family, which stays
// unchanged and can serve the next request.
BillRequest ResolveBillRequest(const BillOptions& options, const BillFamily& family,
                               const BillOptionNames& names) {
  return Resolve(options, TakeOptions(options, names), family.family, family.familyName,
                 family.calcMethod, family.customerName, names);
}

}  // namespace torve::cli
