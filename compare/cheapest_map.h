#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/bill_inputs.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// Which rate and method is cheapest over billing demand and hours use, for
// the customer's other inputs (excess reactive demand, tax, hours in month).
struct CheapestMap {
  std::vector<std::int32_t> demandsKw;  // the columns, left to right
  std::vector<std::int32_t> hoursUse;   // the rows, top (744 hours) to bottom (0)
  std::vector<std::string> cells;       // per row, one MapLetter per column
  int customerColumn = 0;               // the cell nearest the customer's own demand and hours use
  int customerRow = 0;
};

// The letter of a rate and method on the map: the capital initial of the
// rate's label under the standard method, the small one under the shortcut
// method; HLF is "H".
char MapLetter(std::int16_t rate, std::int16_t method);

// Where a rate's shortcut bill is cheapest but its standard bill lies less
// than this share of the bill above it, the map calls it a tie and draws the
// standard method's letter: the methods a cent apart make no noise of letters.
inline constexpr double MAP_METHOD_TIE_SHARE = 0.001;
// The legend's words for it, two lines of the map page.
inline constexpr std::string_view MAP_METHOD_TIE_TEXT[] = {"Methods within", "0.1 %: capital"};

// columns demands on a logarithmic scale from 5 kW to twice the least demand
// of HLF (further when the customer's demand is larger), with the demands
// where eligibility changes among them; rows hours uses evenly from 744 down to
// 0. Each cell holds the cheapest eligible option at demand x hours use kWh,
// the first in rate order on a tie, the standard method on a tie of a rate's
// two methods (MAP_METHOD_TIE_SHARE). Raises the overflow error (6) where a bill
// cannot be priced.
CheapestMap MapCheapestRates(const RateData& rates, const BillInputs& inputs,
                             const ProgramSettings& settings, int columns, int rows);

// A line as wide as the map with demand labels ("5", "30", "1k", "10k") under
// the columns nearest them, where they fit without touching each other.
std::string DemandAxisText(const CheapestMap& map);

}  // namespace torve
