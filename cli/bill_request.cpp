#include "cli/bill_request.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <limits>
#include <regex>
#include <vector>

#include "cli/command_line.h"
#include "engine/bill_engine.h"
#include "engine/rate_eligibility.h"
#include "options/defaults_file.h"
#include "options/options_screen.h"
#include "platform/dos_files.h"
#include "platform/runtime_error.h"
#include "screen/numeric_value.h"
#include "state/constants.h"
#include "state/working_state.h"
#include "ui/field_numbers.h"
#include "ui/worksheet_layout.h"

namespace torve::cli {

namespace {

constexpr std::string_view kCataloguePattern = "FIL*.DAT";
constexpr std::string_view kCataloguePrefix = "FIL";
constexpr std::string_view kCatalogueSuffix = ".DAT";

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

// A whole number text as a worksheet field reads it: a sign, digits (grouped
// by threes with commas or not), a point and decimals, an exponent.
bool IsNumberText(const std::string& text) {
  static const std::regex kNumber(
      R"([+-]?(([0-9]{1,3}(,[0-9]{3})+|[0-9]+)(\.[0-9]*)?|\.[0-9]+)([eEdD][+-]?[0-9]+)?)");
  return std::regex_match(text, kNumber);
}

// The family name of a catalogue file name: FILZR.DAT -> ZR.
std::string FamilyNameOf(const std::string& catalogue) {
  const std::string upper = Upper(catalogue);
  return upper.substr(kCataloguePrefix.size(),
                      upper.size() - kCataloguePrefix.size() - kCatalogueSuffix.size());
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
    throw FailureError("no " + std::string(kCataloguePattern) + " files found in " +
                       files.directory().string());
  }
  if (options.family.empty()) {
    if (catalogues.size() > 1) {
      throw UsageError("the directory holds several families (" + JoinedFamilyNames(catalogues) +
                       "): choose one with --family");
    }
    return catalogues.front();
  }
  const std::string wanted =
      Upper(std::string(kCataloguePrefix) + options.family + std::string(kCatalogueSuffix));
  for (const std::string& catalogue : catalogues) {
    if (Upper(catalogue) == wanted) return catalogue;
  }
  throw UsageError("no family " + options.family + " (FIL" + options.family +
                   ".DAT) in the directory; it holds " + JoinedFamilyNames(catalogues));
}

// Puts an option's text into a number field, converted by the field's rule.
void TakeNumberOption(const char* option, const std::string& text, std::int16_t field,
                      std::string& fieldText, BillInputs& inputs) {
  if (text.empty()) return;
  const auto width = static_cast<std::size_t>(WorksheetFieldOf(field).width);
  if (text.size() > width) {
    throw UsageError(std::string(option) + " '" + text + "': the field takes at most " +
                     std::to_string(width) + " characters");
  }
  if (!IsNumberText(text)) {
    throw UsageError(std::string(option) + " '" + text + "': a number was expected");
  }
  if (NumericValueWithGrouping(text) < 0) {
    throw UsageError(std::string(option) + " '" + text + "': must not be negative");
  }
  fieldText = text;
  try {
    TakeFieldNumber(inputs, field);
  } catch (const RuntimeError&) {
    throw UsageError(std::string(option) + " '" + text + "': too large for its field");
  }
}

std::int16_t ParseRate(const std::string& text) {
  const std::string wanted = Lower(text);
  for (std::int16_t rate = RATE_SMALL; rate <= RATE_HLF; ++rate) {
    const std::string name = Lower(RateName(rate));
    if (wanted == name || wanted == name.substr(0, 1) || wanted == std::to_string(rate)) {
      return rate;
    }
  }
  throw UsageError("--rate '" + text + "': small, medium, large or hlf was expected");
}

std::int16_t ParseMethod(const std::string& text) {
  const std::string wanted = Lower(text);
  if (wanted == "standard") return METHOD_STANDARD;
  if (wanted == "shortcut") return METHOD_SHORTCUT;
  throw UsageError("--method '" + text + "': standard or shortcut was expected");
}

std::string DemandText(std::int32_t kw) {
  return std::to_string(kw) + " kW";
}

}  // namespace

std::string RateName(std::int16_t rate) {
  return WorkingState{}.rateNames[static_cast<std::size_t>(rate)];
}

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

void AddBillOptions(CLI::App& command, BillOptions& options, BillOptionSet set) {
  command.add_option("--dir", options.dir, "Directory of the data files")->capture_default_str();
  command.add_option("--family", options.family,
                     "Rate family NAME of the catalogue FIL<NAME>.DAT (needed only when the "
                     "directory holds several)");
  command.add_option("--demand", options.demand, "Billing demand, kW (default 5)");
  command.add_option("--energy", options.energy, "Energy used, kWh (default 0)");
  command.add_option("--rkva", options.rkva, "Excess reactive demand, RKVA (default 0)");
  command.add_option("--tax", options.tax, "Sales tax percentage (default 0)");
  command.add_option("--hours", options.hours, "Hours in the month, HLF only (default 720)");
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
  command.add_option("--customer", options.customer, "Customer name (default DEFAULT.DAT's)");
}

BillRequest ResolveBillRequest(const BillOptions& options) {
  BillRequest request;
  BillInputs& inputs = request.inputs;
  TakeNumberOption("--demand", options.demand, FIELD_BILLING_DEMAND, inputs.billingDemandText,
                   inputs);
  TakeNumberOption("--energy", options.energy, FIELD_ENERGY, inputs.energyText, inputs);
  TakeNumberOption("--rkva", options.rkva, FIELD_EXCESS_REACTIVE, inputs.excessReactiveText,
                   inputs);
  TakeNumberOption("--tax", options.tax, FIELD_TAX_PERCENT, inputs.taxPercentText, inputs);
  TakeNumberOption("--hours", options.hours, FIELD_HOURS_IN_MONTH, inputs.hoursInMonthText, inputs);
  const auto nameWidth = static_cast<std::size_t>(WorksheetFieldOf(FIELD_CUSTOMER_NAME).width);
  if (options.customer.size() > nameWidth) {
    throw UsageError("--customer: the field takes at most " + std::to_string(nameWidth) +
                     " characters");
  }
  std::string fuelRateText;
  if (!options.fuelRate.empty()) {
    if (options.fuelRate.size() > static_cast<std::size_t>(FUEL_RATE_WIDTH) ||
        !IsNumberText(options.fuelRate)) {
      throw UsageError("--fuel-rate '" + options.fuelRate + "': a number of at most " +
                       std::to_string(FUEL_RATE_WIDTH) + " characters was expected");
    }
  }
  const bool rateGiven = !options.rate.empty();
  const std::int16_t rate = rateGiven ? ParseRate(options.rate) : RATE_SMALL;
  const bool methodGiven = !options.method.empty();
  if (methodGiven) request.settings.calcMethod = ParseMethod(options.method);

  const DosFileSystem files(options.dir);
  const std::string catalogue = ChooseCatalogue(files, options);
  request.familyName = FamilyNameOf(catalogue);
  request.family = ReadRateFamily(files, catalogue);
  request.settings.fcrName = request.family.fcrName;
  request.settings.fcrRate = request.family.fcrRate;
  if (!options.fuelRate.empty()) {
    request.settings.fcrRate = NumericValueWithGrouping(options.fuelRate);
  }

  // DEFAULT.DAT as the worksheet reads it, where there is one.
  if (!methodGiven || options.customer.empty()) {
    try {
      StoredDefaults stored = ReadStoredDefaults(files);
      if (!methodGiven) request.settings.calcMethod = stored.calcMethod;
      inputs.customerName = std::move(stored.customerName);
    } catch (const RuntimeError& error) {
      if (error.number() != kErrorFileNotFound) throw;
    }
  }
  if (!options.customer.empty()) inputs.customerName = options.customer;

  // The worksheet's normalisation, then the rate: the one asked for when the
  // demand allows it, else the lowest the demand allows.
  inputs = NormalisedInputs(inputs);
  const AllowedRates allowed = AllowedRatesFor(inputs.billingDemandKw);
  if (rateGiven) {
    const std::string refusal = RateRefusal(rate, inputs.billingDemandKw);
    if (!refusal.empty()) {
      throw UsageError("--rate " + RateName(rate) + " " + refusal + " (the demand is " +
                       DemandText(inputs.billingDemandKw) + ")");
    }
    inputs.selectedRate = rate;
  } else {
    inputs.selectedRate = allowed.lowest;
  }
  return request;
}

}  // namespace torve::cli
