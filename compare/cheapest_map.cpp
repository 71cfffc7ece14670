/*
 * Fills a grid of letters with the cheapest eligible rate and method for each pair of billing
 * demand and hours use. Columns follow a logarithmic demand scale and rows an even hours scale;
 * each cell prices the options its demand allows and keeps the lowest bill in shown cents. A near
 * tie between one rate's two methods is settled before the choice becomes a letter. One
 * nearest-value search places both the customer on the grid and the labels under it.
 */
#include "compare/cheapest_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "compare/bill_curve.h"
#include "engine/bill_engine.h"
#include "engine/rate_eligibility.h"
#include "engine/rate_method.h"
#include "screen/shown_number.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr char kRateLetters[] = {' ', 'S', 'M', 'L', 'H'};
constexpr char kShortcutShift = 'a' - 'A';

// Demands from LEAST_BILLING_DEMAND_KW to top, evenly on a logarithmic scale, each
// shown demand at least one more than the last; the first demand of each
// eligibility range takes the place of the column nearest it.
std::vector<std::int32_t> DemandScale(int columns, std::int32_t top) {
  std::vector<std::int32_t> demands;
  // Equal steps of share multiply the demand by equal factors: from 5 to 1,000 kW in three columns
  // the middle one is 5 times the square root of 200, shown as 71.
  const double ratio = std::log(static_cast<double>(top) / LEAST_BILLING_DEMAND_KW);
  for (int column = 0; column < columns; ++column) {
    const double share = columns > 1 ? static_cast<double>(column) / (columns - 1) : 0;
    auto demand =
        static_cast<std::int32_t>(std::lround(LEAST_BILLING_DEMAND_KW * std::exp(ratio * share)));
    // Close columns can round to the same kW, so each is lifted above the last. With many columns
    // this carries the scale past top: 12 columns from 5 to 10 kW run from 5 to 16.
    if (!demands.empty()) demand = std::max(demand, demands.back() + 1);
    demands.push_back(demand);
  }
  for (std::int16_t rate = RATE_MEDIUM; rate <= RATE_HLF; ++rate) {
    const std::int32_t edge = DemandRangeFor(rate).fromKw;
    auto nearest = std::min_element(demands.begin(), demands.end(), [edge](auto a, auto b) {
      return std::abs(std::log(static_cast<double>(a) / edge)) <
             std::abs(std::log(static_cast<double>(b) / edge));
    });
    // The edge goes in only if both neighbours stay strictly on either side of it, which keeps the
    // demands rising without repeats. Otherwise the column keeps its demand.
    const bool fits = (nearest == demands.begin() || *(nearest - 1) < edge) &&
                      (nearest + 1 == demands.end() || *(nearest + 1) > edge);
    if (fits) *nearest = edge;
  }
  return demands;
}

int NearestIndex(const std::vector<std::int32_t>& values, double target, bool logarithmic) {
  int best = 0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double value = values[i];
    const double distance =
        logarithmic ? std::abs(std::log(value / target)) : std::abs(value - target);
    // The strict comparison lets the earlier entry win when two are equally near; an empty list
    // gives 0.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

struct AxisTick {
  std::int32_t demandKw;
  std::string_view label;
};
constexpr AxisTick kAxisTicks[] = {{5, "5"},       {10, "10"},     {30, "30"},      {100, "100"},
                                   {500, "500"},   {1000, "1k"},   {3000, "3k"},    {10000, "10k"},
                                   {20000, "20k"}, {50000, "50k"}, {100000, "100k"}};

// A standard bill above the cheapest shortcut one by less than the tie share.
bool MethodsTie(std::int64_t standardCents, std::int64_t shortcutCents) {
  // With a shortcut bill of 50,000 cents the share is 50 cents, so a standard bill of 50,049 ties
  // and one of 50,050 does not.
  return standardCents - shortcutCents <
         MAP_METHOD_TIE_SHARE * static_cast<double>(std::abs(shortcutCents));
}

}  // namespace

std::string DemandAxisText(const CheapestMap& map) {
  std::string line(map.demandsKw.size(), ' ');
  if (map.demandsKw.empty()) return line;
  std::size_t free = 0;  // the first column a label may take
  for (const AxisTick& tick : kAxisTicks) {
    // A tick outside the scale would otherwise be drawn under the first or last column, as if that
    // were its demand.
    if (tick.demandKw < map.demandsKw.front() || tick.demandKw > map.demandsKw.back()) continue;
    const auto column = static_cast<std::size_t>(NearestIndex(map.demandsKw, tick.demandKw, true));
    // A label starts at its column and runs right. It is dropped, not moved, when it would touch
    // the one before or pass the end of the line.
    if (column < free || column + tick.label.size() > line.size()) continue;
    line.replace(column, tick.label.size(), tick.label);
    free = column + tick.label.size() + 1;
  }
  return line;
}

char MapLetter(std::int16_t rate, std::int16_t method) {
  // The rate indexes the table unchecked, so it must be 0 to 4.
  const char letter = kRateLetters[rate];
  return method == METHOD_SHORTCUT && rate != RATE_HLF ? static_cast<char>(letter + kShortcutShift)
                                                       : letter;
}

CheapestMap MapCheapestRates(const RateData& rates, const BillInputs& inputs,
                             const ProgramSettings& settings, int columns, int rows) {
  const BillInputs normalised = NormalisedInputs(inputs);
  const std::int32_t hlfFrom = DemandRangeFor(RATE_HLF).fromKw;
  CheapestMap map;
  map.demandsKw = DemandScale(columns, std::max(2 * hlfFrom, normalised.billingDemandKw));
  for (int row = 0; row < rows; ++row) {
    // Rows are stored from the top down, so the hours fall: five rows give 744, 558, 372, 186 and
    // 0. A single row gets 0.
    const int fromBottom = rows - 1 - row;
    map.hoursUse.push_back(
        rows > 1 ? static_cast<std::int32_t>(std::lround(
                       static_cast<double>(HOURS_IN_LONGEST_MONTH) * fromBottom / (rows - 1)))
                 : 0);
  }

  BillInputs priced = normalised;
  ProgramSettings standard = settings;
  standard.calcMethod = METHOD_STANDARD;
  ProgramSettings shortcut = settings;
  shortcut.calcMethod = METHOD_SHORTCUT;
  map.cells.assign(map.hoursUse.size(), std::string(map.demandsKw.size(), ' '));
  for (std::size_t column = 0; column < map.demandsKw.size(); ++column) {
    const std::int32_t demand = map.demandsKw[column];
    const std::span<const RateMethod> allowed = AllowedRateMethods(demand);
    priced.billingDemandKw = demand;
    for (std::size_t row = 0; row < map.hoursUse.size(); ++row) {
      // Formed in 64 bits and capped, since a large customer demand times 744 hours may not fit
      // the 32-bit energy.
      const std::int64_t energy = static_cast<std::int64_t>(demand) * map.hoursUse[row];
      priced.energyKwh = static_cast<std::int32_t>(
          std::min<std::int64_t>(energy, std::numeric_limits<std::int32_t>::max()));
      Cheapest cheapest;
      // Standard bills of this cell by rate number; an entry stays empty when the demand does not
      // allow that rate under the standard method.
      std::array<std::optional<std::int64_t>, RATE_HLF + 1> standardCents{};
      for (const RateMethod& choice : allowed) {
        priced.selectedRate = choice.rate;
        const ProgramSettings& method = choice.method == METHOD_SHORTCUT ? shortcut : standard;
        const std::int64_t cents = ShownCents(ComputeBill(rates, priced, method).payableTotal);
        if (choice.method == METHOD_STANDARD) standardCents[choice.rate] = cents;
        cheapest.Offer(choice, cents);
      }
      RateMethod drawn = cheapest.Choice();
      const std::optional<std::int64_t>& standardOfRate = standardCents[drawn.rate];
      // Only the method can change here, never the rate: the shortcut winner is compared with the
      // standard bill of its own rate, even if another rate's bill lies between them.
      if (drawn.method == METHOD_SHORTCUT && standardOfRate &&
          MethodsTie(*standardOfRate, cheapest.Cents())) {
        drawn.method = METHOD_STANDARD;
      }
      map.cells[row][column] = MapLetter(drawn.rate, drawn.method);
    }
  }

  map.customerColumn = NearestIndex(map.demandsKw, normalised.billingDemandKw, true);
  // Hours use is matched by plain difference because the rows are evenly spaced. A customer above
  // 744 hours lands on the top row.
  map.customerRow = NearestIndex(
      map.hoursUse, static_cast<double>(normalised.energyKwh) / normalised.billingDemandKw, false);
  return map;
}

}  // namespace torve
