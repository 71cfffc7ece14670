#pragma once

#include <array>
#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rate_method.h"
#include "state/constants.h"

namespace torve {

// The sums of a rate: rows (customer-months) billed at it and their totals
// under the current and the proposed family, in cents.
struct RateSums {
  std::int64_t rows = 0;
  std::int64_t currentCents = 0;
  std::int64_t proposedCents = 0;
};

// Rows of one customer in a row, priced under both families: what a worker
// gathers of a block before the ledger takes it.
struct CustomerMonths {
  std::string customer;
  std::int64_t rows = 0;
  std::array<RateSums, RATE_LIST_SIZE> byRate{};  // rates 1 to 4: each row at its own rate
  // Each row at every choice of RATE_METHODS its demand allows: totals per
  // choice, and the choices (bits by position) allowed in every row.
  std::array<std::int64_t, RATE_METHOD_COUNT> choiceCurrentCents{};
  std::array<std::int64_t, RATE_METHOD_COUNT> choiceProposedCents{};
  std::uint32_t allowedChoices = ~0U;
  // Each row at its own cheapest choice, for a customer that no one choice
  // fits in every row.
  std::int64_t rowCheapestCurrentCents = 0;
  std::int64_t rowCheapestProposedCents = 0;
};

// A customer's months under both families.
struct CustomerImpact {
  std::string customer;
  std::int64_t rows = 0;
  std::int64_t currentCents = 0;
  std::int64_t proposedCents = 0;
  // The rate of its rows (0 where they name several); under the cheapest
  // choice, the choice of each family (none: no one choice fits every row, so
  // each row took its own cheapest).
  std::int16_t rate = 0;
  std::optional<RateMethod> currentChoice;
  std::optional<RateMethod> proposedChoice;

  std::int64_t ChangeCents() const { return proposedCents - currentCents; }
  // None for a current total of 0.
  std::optional<double> ChangePercent() const;
};

// Revenue of a rate under each family, with the customers and rows it has there.
struct RateRevenue {
  std::int64_t currentCents = 0;
  std::int64_t proposedCents = 0;
  std::int64_t currentRows = 0;
  std::int64_t proposedRows = 0;
  std::int64_t currentCustomers = 0;
  std::int64_t proposedCustomers = 0;
};

// Every customer's months, gathered in the order customers first appear
// (memory grows with the customers, not with the rows).
class ImpactLedger {
 public:
  // cheapest: each customer at its cheapest of RATE_METHODS under each
  // family, instead of each row at its own rate.
  explicit ImpactLedger(bool cheapest = false) : cheapest_(cheapest) {}

  bool cheapest() const { return cheapest_; }

  void Add(const CustomerMonths& months);

  // The customers with their totals (under the cheapest choice, each
  // family's cheapest decided), and the revenue of rates 1 to 4; under the
  // cheapest choice, [0] holds the customers no one choice fits, priced row by row.
  const std::deque<CustomerImpact>& Customers();
  std::array<RateRevenue, RATE_LIST_SIZE> RevenueByRate();

 private:
  struct ChoiceSums {
    std::array<std::int64_t, RATE_METHOD_COUNT> current{};
    std::array<std::int64_t, RATE_METHOD_COUNT> proposed{};
    std::uint32_t allowed = ~0U;
    std::int64_t rowCheapestCurrent = 0;
    std::int64_t rowCheapestProposed = 0;
  };
  // The customer's number, a new one added for a name not met before.
  std::size_t IndexOf(const std::string& name);
  void Decide();
  static std::optional<RateMethod> CheapestOf(
      const std::array<std::int64_t, RATE_METHOD_COUNT>& cents, std::uint32_t allowed);

  bool cheapest_;
  std::deque<CustomerImpact> customers_;
  std::vector<std::uint8_t> rateMasks_;               // bit r: a row at rate r
  std::deque<ChoiceSums> choices_;                    // under the cheapest choice only
  std::array<RateSums, RATE_LIST_SIZE> ownByRate_{};  // each row at its own rate
  // Customer names (pointing into customers_, whose elements never move) to
  // their numbers: an open-addressing table, one probe of a few cache lines.
  boost::unordered_flat_map<std::string_view, std::uint32_t> index_;
  std::size_t lastCustomer_ = 0;
  bool decided_ = false;
};

}  // namespace torve
