/*
 * Prices one customer's inputs under each rate and method that the billing demand allows, and
 * works out the cheapest choice, the saving and the break-even energies between rates.
 * CompareRates normalises the inputs once, has Options price them and then walks the result to
 * fill the comparison. The options stay in the order of RATE_METHODS, and the index of the
 * cheapest depends on that. The caller's inputs and settings change only through TakeOption.
 */
#include "compare/rate_comparison.h"

#include "compare/bill_curve.h"
#include "engine/bill_engine.h"
#include "screen/shown_number.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::int16_t kMethods[] = {METHOD_STANDARD, METHOD_SHORTCUT};

std::vector<RateOption> Options(const RateData& rates, const BillInputs& normalised,
                                const ProgramSettings& settings) {
  const AllowedRates allowed = AllowedRatesFor(normalised.billingDemandKw);
  std::vector<RateOption> options;
  // Working copies: the loop overwrites only the rate and the method, so each option is priced on
  // the same demand, energy and other settings.
  BillInputs priced = normalised;
  ProgramSettings pricedSettings = settings;
  for (const RateMethod& choice : RATE_METHODS) {
    RateOption option;
    option.rate = choice.rate;
    option.method = choice.method;
    option.eligible = RateAllowed(allowed, choice.rate);
    if (option.eligible) {
      priced.selectedRate = choice.rate;
      pricedSettings.calcMethod = choice.method;
      option.bill = ComputeBill(rates, priced, pricedSettings);
      option.payableCents = ShownCents(option.bill.payableTotal);
    }
    options.push_back(option);
  }
  return options;
}

}  // namespace

bool IsWorksheetChoice(const RateOption& option, const BillInputs& inputs,
                       const ProgramSettings& settings) {
  const std::int16_t rate = NormalisedInputs(inputs).selectedRate;
  if (option.rate != rate) return false;
  // HLF matches whatever the method setting is, since its bill does not read that setting.
  return rate == RATE_HLF || option.method == settings.calcMethod;
}

void TakeOption(const RateOption& option, BillInputs& inputs, ProgramSettings& settings) {
  inputs.selectedRate = option.rate;
  if (option.rate != RATE_HLF) settings.calcMethod = option.method;
}

RateComparison CompareRates(const RateData& rates, const BillInputs& inputs,
                            const ProgramSettings& settings, bool withBreakEvens) {
  const BillInputs normalised = NormalisedInputs(inputs);
  RateComparison comparison;
  comparison.billingDemandKw = normalised.billingDemandKw;
  comparison.energyKwh = normalised.energyKwh;
  comparison.options = Options(rates, normalised, settings);
  comparison.selectedCents = ShownCents(ComputeBill(rates, normalised, settings).payableTotal);

  std::vector<std::int16_t> eligible;
  Cheapest cheapest;
  for (std::size_t i = 0; i < comparison.options.size(); ++i) {
    const RateOption& option = comparison.options[i];
    if (!option.eligible) continue;
    cheapest.Offer({option.rate, option.method}, option.payableCents);
    if (IsWorksheetChoice(option, normalised, settings)) comparison.selected = static_cast<int>(i);
    // Relies on RATE_METHODS listing a rate's methods side by side: only the last entry is checked
    // for a duplicate.
    if (eligible.empty() || eligible.back() != option.rate) eligible.push_back(option.rate);
  }
  if (cheapest.Found()) {
    comparison.cheapest = static_cast<int>(RateMethodIndex(cheapest.Choice()));
    // Negative when the worksheet's method is neither of the two and its bill is lower: 11800 less
    // 12050 gives -250.
    comparison.savingCents = comparison.selectedCents - cheapest.Cents();
  }

  if (!withBreakEvens) return comparison;
  // Three eligible rates give three pairs per method, six in all; a single rate gives none.
  for (const std::int16_t method : kMethods) {
    for (std::size_t a = 0; a < eligible.size(); ++a) {
      for (std::size_t b = a + 1; b < eligible.size(); ++b) {
        comparison.pairs.push_back(
            {eligible[a], eligible[b], method,
             FindBreakEvens(rates, normalised, settings, eligible[a], eligible[b], method)});
      }
    }
  }
  return comparison;
}

}  // namespace torve
