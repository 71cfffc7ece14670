#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/rate_method.h"
#include "state/rate_data.h"

namespace torve::cli {

// One row as a summary counts it: its total in cents under the rate and
// method it names, and under each rate and method its demand allows.
struct RowTotals {
  std::int64_t line = 0;
  std::string customer;
  std::string refusal;  // why the row was refused; empty for a billed row
  std::int64_t namedCents = 0;
  std::array<std::int64_t, RATE_METHOD_COUNT> cents{};
  std::array<bool, RATE_METHOD_COUNT> allowed{};
};

// The totals of each customer's rows, kept in the order the customers first
// appear (memory grows with the customers, not with the rows).
class CustomerSummaries {
 public:
  // rateNames: the family's names of rates 1 to 4.
  explicit CustomerSummaries(RateDataList<std::string> rateNames)
      : rateNames_(std::move(rateNames)) {}

  // Counts a row in its customer's totals. A billed row that would take a
  // total past what cents tell apart is counted as refused instead; returns
  // why, or "".
  std::string Add(const RowTotals& row);

  static std::string CsvHeader();
  // One row per customer: the rows billed and refused, the total under the
  // rates its rows name, the total under each rate and method (empty where a
  // row's demand does not allow it), the cheapest of these and the saving
  // against the named total.
  void AppendCsv(std::string& out) const;
  void AppendJsonLines(std::string& out) const;

 private:
  struct Summary {
    std::string customer;
    std::int64_t rows = 0;
    std::vector<std::int64_t> refusedLines;
    std::int64_t namedCents = 0;
    std::array<std::int64_t, RATE_METHOD_COUNT> cents{};
    std::array<bool, RATE_METHOD_COUNT> allowed{};
  };
  // The cheapest rate and method allowed for every row, or -1.
  static int Best(const Summary& summary);
  static std::string Status(const Summary& summary);
  static std::string Message(const Summary& summary);

  RateDataList<std::string> rateNames_;
  std::vector<Summary> summaries_;
  std::unordered_map<std::string, std::size_t> index_;
};

// "small_standard", "hlf": the summary's column of a rate and method.
std::string RateMethodColumn(const RateMethod& rateMethod);

}  // namespace torve::cli
