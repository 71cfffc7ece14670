/*
 * Gathers priced rows into one running total per customer and reports revenue by rate. Add only
 * accumulates; the first read after it runs Decide, which settles each customer's rate and, under
 * the cheapest choice, replaces its totals with those of the choice that costs least. customers_,
 * rateMasks_ and, under the cheapest choice, choices_ share one numbering, so an entry must be
 * added to them together. index_ finds the number from the name.
 */
#include "analysis/impact_ledger.h"

namespace torve {

namespace {

// One past the highest rate, so the loops run from 1 to 4; 0 is kept for customers without a
// single rate.
constexpr std::size_t kRates = 5;

void AddSums(RateSums& to, const RateSums& from) {
  to.rows += from.rows;
  to.currentCents += from.currentCents;
  to.proposedCents += from.proposedCents;
}

}  // namespace

std::optional<double> CustomerImpact::ChangePercent() const {
  if (currentCents == 0) return std::nullopt;
  return static_cast<double>(ChangeCents()) * 100 / static_cast<double>(currentCents);
}

void ImpactLedger::Add(const CustomerMonths& months) {
  // New rows can change which choice is cheapest, so the next read has to decide again.
  decided_ = false;
  // A customer's rows mostly come together: its run goes on over a block's end.
  std::size_t at = lastCustomer_;
  // The size test must come first: in an empty ledger lastCustomer_ is 0 and there is no element
  // to compare.
  if (at >= customers_.size() || customers_[at].customer != months.customer) {
    at = IndexOf(months.customer);
  }
  lastCustomer_ = at;
  CustomerImpact& customer = customers_[at];
  customer.rows += months.rows;
  for (std::size_t rate = 1; rate < kRates; ++rate) {
    const RateSums& sums = months.byRate[rate];
    if (sums.rows == 0) continue;
    rateMasks_[at] |= static_cast<std::uint8_t>(1U << rate);
    AddSums(ownByRate_[rate], sums);
    // Under the cheapest choice these two sums are provisional: Decide overwrites them from
    // choices_. Otherwise they are the customer's final totals.
    customer.currentCents += sums.currentCents;
    customer.proposedCents += sums.proposedCents;
  }
  if (!cheapest_) return;
  ChoiceSums& sums = choices_[at];
  for (std::size_t i = 0; i < RATE_METHOD_COUNT; ++i) {
    sums.current[i] += months.choiceCurrentCents[i];
    sums.proposed[i] += months.choiceProposedCents[i];
  }
  // Starts with all bits set, so the first rows set the mask and later ones can only clear bits:
  // 0111 followed by 0110 leaves 0110. A choice ruled out once stays out.
  sums.allowed &= months.allowedChoices;
  sums.rowCheapestCurrent += months.rowCheapestCurrentCents;
  sums.rowCheapestProposed += months.rowCheapestProposedCents;
}

std::size_t ImpactLedger::IndexOf(const std::string& name) {
  const auto found = index_.find(std::string_view(name));
  if (found != index_.end()) return found->second;
  CustomerImpact& added = customers_.emplace_back();
  added.customer = name;
  rateMasks_.push_back(0);
  if (cheapest_) choices_.emplace_back();
  const auto number = static_cast<std::uint32_t>(customers_.size() - 1);
  // The key must view the stored copy of the name, not the argument, whose text may not outlive
  // the call.
  index_.emplace(std::string_view(added.customer), number);
  return number;
}

// Offers just the choices whose bit is set in allowed; with no bit left there is nothing to choose
// and the result is empty.
std::optional<RateMethod> ImpactLedger::CheapestOf(
    const std::array<std::int64_t, RATE_METHOD_COUNT>& cents, std::uint32_t allowed) {
  Cheapest cheapest;
  for (std::size_t i = 0; i < RATE_METHOD_COUNT; ++i) {
    if ((allowed & (1U << i)) != 0) cheapest.Offer(RATE_METHODS[i], cents[i]);
  }
  if (!cheapest.Found()) return std::nullopt;
  return cheapest.Choice();
}

void ImpactLedger::Decide() {
  if (decided_) return;
  decided_ = true;
  for (std::size_t at = 0; at < customers_.size(); ++at) {
    CustomerImpact& customer = customers_[at];
    const std::uint8_t mask = rateMasks_[at];
    customer.rate = 0;
    for (std::int16_t rate = 1; rate < static_cast<std::int16_t>(kRates); ++rate) {
      // Equal only when the mask has a single bit: 4 (binary 100) gives rate 2, while 6 (binary
      // 110), rows at rates 1 and 2, matches none and leaves 0.
      if (mask == (1U << rate)) customer.rate = rate;
    }
    if (!cheapest_) continue;
    const ChoiceSums& sums = choices_[at];
    customer.currentChoice = CheapestOf(sums.current, sums.allowed);
    customer.proposedChoice = CheapestOf(sums.proposed, sums.allowed);
    // Both choices come from the same allowed bits, so one test covers both, and the proposed
    // choice is read below without its own.
    if (!customer.currentChoice) {
      customer.currentCents = sums.rowCheapestCurrent;
      customer.proposedCents = sums.rowCheapestProposed;
    } else {
      customer.currentCents = sums.current[RateMethodIndex(*customer.currentChoice)];
      customer.proposedCents = sums.proposed[RateMethodIndex(*customer.proposedChoice)];
    }
  }
}

const std::deque<CustomerImpact>& ImpactLedger::Customers() {
  Decide();
  return customers_;
}

// Without the cheapest choice, revenue comes from the sums by the rows' own rates; with it, from
// each customer's decided totals, so Decide must have run first.
std::array<RateRevenue, RATE_LIST_SIZE> ImpactLedger::RevenueByRate() {
  Decide();
  std::array<RateRevenue, RATE_LIST_SIZE> revenue{};
  if (!cheapest_) {
    for (std::size_t rate = 1; rate < kRates; ++rate) {
      revenue[rate].currentCents = ownByRate_[rate].currentCents;
      revenue[rate].proposedCents = ownByRate_[rate].proposedCents;
      revenue[rate].currentRows = revenue[rate].proposedRows = ownByRate_[rate].rows;
    }
    // A customer with rows at several rates counts once under each of them, so the customer counts
    // can add up to more than there are customers.
    for (const std::uint8_t mask : rateMasks_) {
      for (std::size_t rate = 1; rate < kRates; ++rate) {
        if ((mask & (1U << rate)) == 0) continue;
        ++revenue[rate].currentCustomers;
        ++revenue[rate].proposedCustomers;
      }
    }
    return revenue;
  }
  for (std::size_t at = 0; at < customers_.size(); ++at) {
    const CustomerImpact& customer = customers_[at];
    if (!customer.currentChoice) {
      // Each row at its own cheapest, under each family.
      RateRevenue& several = revenue[0];
      several.currentCents += customer.currentCents;
      several.proposedCents += customer.proposedCents;
      several.currentRows += customer.rows;
      several.proposedRows += customer.rows;
      ++several.currentCustomers;
      ++several.proposedCustomers;
      continue;
    }
    // The two families are booked apart: a customer whose cheapest rate is 1 today and 2 under the
    // proposal adds its current total to rate 1 and its proposed total to rate 2.
    RateRevenue& current = revenue[static_cast<std::size_t>(customer.currentChoice->rate)];
    current.currentCents += customer.currentCents;
    current.currentRows += customer.rows;
    ++current.currentCustomers;
    RateRevenue& proposed = revenue[static_cast<std::size_t>(customer.proposedChoice->rate)];
    proposed.proposedCents += customer.proposedCents;
    proposed.proposedRows += customer.rows;
    ++proposed.proposedCustomers;
  }
  return revenue;
}

}  // namespace torve
