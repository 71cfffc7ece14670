#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/what_if.h"
#include "cli/bill_request.h"
#include "cli/quoted_bill.h"

namespace torve::cli {

// Everything `torve whatif` works out for one customer.
struct WhatIfReport {
  std::int64_t billCents = 0;
  WhatIfSummary summary;
  std::int32_t stepKw = 0;
  std::vector<ShavingRow> shaving;
  ReactiveCorrection reactive;
};

// The worksheet fields' limits as the analyses take them.
InputLimits FieldInputLimits();

// The step of the shaving table when none is asked for: a tenth of the
// demand on a 1-2-5 scale, at least 1 kW.
std::int32_t DefaultShavingStepKw(std::int32_t billingDemandKw);

WhatIfReport WorkOutWhatIf(const BillRequest& request, std::int32_t stepKw,
                           std::optional<double> dollarsPerKvar);

// Text within 80 columns; JSON; CSV with one row per bill priced, each with
// the bill it is compared with and the difference.
std::string WhatIfText(const BillRequest& request, const WhatIfReport& report);
Json WhatIfJson(const BillRequest& request, const WhatIfReport& report);
std::string WhatIfCsv(const BillRequest& request, const WhatIfReport& report);

// The texts of a change point's changes, joined by "; ".
std::string ChangesText(const ChangePoint& point);

}  // namespace torve::cli
