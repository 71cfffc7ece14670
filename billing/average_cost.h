#pragma once

#include <string>

#include "state/program.h"

namespace torve {

// The average cost as the worksheet writes it, 12 characters: cents per kWh
// with one decimal, " > $100 /kWh" above 9999 cents, blanks when not shown.
std::string AverageCostText(double cents, bool shown);

// The average cost under the worksheet's "Avg Cost:" label (row 8, column 65).
void ShowAverageCost(Program& program);

// Whether the worksheet shows the average cost: always for rate 4, whose
// load-factor minimum is its own bill; for the others unless the minimum bill
// applies. The report follows the same rule.
bool AverageCostShown(const Program& program);

}  // namespace torve
