#include "analysis/impact_ledger.h"

namespace torve {

namespace {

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

ImpactLedger::ImpactLedger(bool cheapest, std::vector<std::int16_t> choiceRates)
    : cheapest_(cheapest), choiceRates_(std::move(choiceRates)) {}

void ImpactLedger::Add(const CustomerMonths& months) {
  decided_ = false;
  // A customer's rows mostly come together: its run goes on over a block's end.
  std::size_t at = lastCustomer_;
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
    customer.currentCents += sums.currentCents;
    customer.proposedCents += sums.proposedCents;
  }
  if (!cheapest_) return;
  ChoiceSums& sums = choices_[at];
  for (std::size_t i = 0; i < choiceRates_.size(); ++i) {
    sums.current[i] += months.choiceCurrentCents[i];
    sums.proposed[i] += months.choiceProposedCents[i];
  }
  sums.allowed &= months.allowedChoices;
  sums.rowCheapestCurrent += months.rowCheapestCurrentCents;
  sums.rowCheapestProposed += months.rowCheapestProposedCents;
}

std::size_t ImpactLedger::IndexOf(const std::string& name) {
  const auto found = index_.find(name);
  if (found != index_.end()) return found->second;
  CustomerImpact& added = customers_.emplace_back();
  added.customer = name;
  rateMasks_.push_back(0);
  if (cheapest_) {
    ChoiceSums& sums = choices_.emplace_back();
    sums.current.assign(choiceRates_.size(), 0);
    sums.proposed.assign(choiceRates_.size(), 0);
  }
  // The key points into the deque's element, which stays where it is.
  index_.emplace(added.customer, customers_.size() - 1);
  return customers_.size() - 1;
}

int ImpactLedger::Cheapest(const std::vector<std::int64_t>& cents, std::uint32_t allowed) {
  int best = -1;
  for (std::size_t i = 0; i < cents.size(); ++i) {
    if ((allowed & (1U << i)) == 0) continue;
    if (best < 0 || cents[i] < cents[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
  }
  return best;
}

void ImpactLedger::Decide() {
  if (decided_) return;
  decided_ = true;
  for (std::size_t at = 0; at < customers_.size(); ++at) {
    CustomerImpact& customer = customers_[at];
    const std::uint8_t mask = rateMasks_[at];
    customer.rate = 0;
    for (std::int16_t rate = 1; rate < static_cast<std::int16_t>(kRates); ++rate) {
      if (mask == (1U << rate)) customer.rate = rate;
    }
    if (!cheapest_) continue;
    const ChoiceSums& sums = choices_[at];
    customer.currentChoice = Cheapest(sums.current, sums.allowed);
    customer.proposedChoice = Cheapest(sums.proposed, sums.allowed);
    if (customer.currentChoice < 0) {
      customer.currentCents = sums.rowCheapestCurrent;
      customer.proposedCents = sums.rowCheapestProposed;
    } else {
      customer.currentCents = sums.current[static_cast<std::size_t>(customer.currentChoice)];
      customer.proposedCents = sums.proposed[static_cast<std::size_t>(customer.proposedChoice)];
    }
  }
}

const std::deque<CustomerImpact>& ImpactLedger::Customers() {
  Decide();
  return customers_;
}

std::array<RateRevenue, 5> ImpactLedger::RevenueByRate() {
  Decide();
  std::array<RateRevenue, 5> revenue{};
  if (!cheapest_) {
    for (std::size_t rate = 1; rate < kRates; ++rate) {
      revenue[rate].currentCents = ownByRate_[rate].currentCents;
      revenue[rate].proposedCents = ownByRate_[rate].proposedCents;
      revenue[rate].currentRows = revenue[rate].proposedRows = ownByRate_[rate].rows;
    }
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
    if (customer.currentChoice < 0) {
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
    RateRevenue& current = revenue[static_cast<std::size_t>(
        choiceRates_[static_cast<std::size_t>(customer.currentChoice)])];
    current.currentCents += customer.currentCents;
    current.currentRows += customer.rows;
    ++current.currentCustomers;
    RateRevenue& proposed = revenue[static_cast<std::size_t>(
        choiceRates_[static_cast<std::size_t>(customer.proposedChoice)])];
    proposed.proposedCents += customer.proposedCents;
    proposed.proposedRows += customer.rows;
    ++proposed.proposedCustomers;
  }
  return revenue;
}

}  // namespace torve
