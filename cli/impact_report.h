#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "analysis/change_distribution.h"
#include "analysis/impact_ledger.h"
#include "analysis/typical_bills.h"
#include "cli/bill_request.h"
#include "cli/quoted_bill.h"

namespace torve::cli {

// What `torve impact` found: every customer, the distribution of the change
// over them, the revenue by rate, and the typical bills when asked for.
struct ImpactReport {
  std::string proposedDir;
  bool cheapest = false;
  std::int64_t rows = 0;
  std::int64_t refusedRows = 0;
  const std::deque<CustomerImpact>* customers = nullptr;
  ChangeDistribution distribution;
  std::array<RateRevenue, RATE_LIST_SIZE> revenue{};
  std::vector<TypicalBill> typical;  // empty when not asked for
};

// Text within 80 columns, JSON and CSV (one row per figure) of the report.
std::string ImpactText(const BillRequest& current, const ImpactReport& report);
Json ImpactJson(const BillRequest& current, const ImpactReport& report);
std::string ImpactCsv(const ImpactReport& report);

// The customers' CSV: one row per customer.
std::string CustomersCsv(const ImpactReport& report);

}  // namespace torve::cli
