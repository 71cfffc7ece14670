#pragma once

#include <cstdint>
#include <string>

#include "engine/average_cost_curve.h"
#include "state/program.h"

namespace torve {

// Ctrl+F4: writes the file "kw" + demand with the bill at hours uses 0..700,
// computed by the engine alone and written in one piece. The worksheet's
// inputs are left as they are.
void ExportAverageCostTable(Program& program);

// "kw" followed by the billing demand's digits.
std::string AverageCostTableName(std::int32_t billingDemandKw);

// The table's bytes: "KW=" and the demand, the column headings, then energy,
// total bill, average cost and the minimum-bill mark of every point, comma
// separated, each line ended by CR LF.
std::string AverageCostTableText(const AverageCostCurve& curve);

}  // namespace torve
