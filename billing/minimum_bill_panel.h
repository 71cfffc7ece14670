#pragma once

#include <cstdint>
#include <string>

#include "state/program.h"

namespace torve {

// The minimum-bill panel of rates 1 to 3, rows 10 to 25.
void ShowMinimumBill(Program& program);

// "(demand - allowance KW)" right-aligned in the 17 characters of columns 21
// to 37. A longer text drops its " KW" first, then its end, so that it never
// reaches the label or the price at column 45.
std::string MinimumBillDemandText(std::int32_t billingDemandKw, double allowanceKw);

}  // namespace torve
