#pragma once

#include <string>
#include <vector>

#include "meter/determinant_row.h"

namespace torve::cli {

// What a determinant row passes on to the bills as it stands: the cells of
// tax_percent, rate and method (empty: batch's defaults).
struct MeterBillCells {
  std::string taxPercent;
  std::string rate;
  std::string method;
};

// The determinant rows as CSV in the column layout `torve batch` reads:
// batch's columns, then meter::METER_QUALITY_COLUMNS. A refused row has its
// demand_kw, energy_kwh and rkva empty.
std::string DeterminantCsvHeader();
void AppendDeterminantCsv(std::string& out, const std::vector<meter::DeterminantRow>& rows,
                          const MeterBillCells& cells);

}  // namespace torve::cli
