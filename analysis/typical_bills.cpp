/*
 * Tabulates bills under a current and a proposed rate family for each pairing of demand and hours
 * use, under the rates that the demand allows. Every row prices one set of inputs twice, so its
 * two amounts differ only through the rates and settings. An empty list of demands or hours uses
 * gives an empty table.
 */
#include "analysis/typical_bills.h"

#include <string>

#include "analysis/varied_bill.h"
#include "engine/rate_eligibility.h"
#include "state/bill_inputs.h"
#include "state/constants.h"

namespace torve {

std::vector<TypicalBill> TypicalBills(const RateData& current,
                                      const ProgramSettings& currentSettings,
                                      const RateData& proposed,
                                      const ProgramSettings& proposedSettings,
                                      const std::vector<std::int32_t>& demandsKw,
                                      const std::vector<std::int32_t>& hoursUses) {
  std::vector<TypicalBill> bills;
  for (std::int16_t rate = RATE_SMALL; rate <= RATE_HLF; ++rate) {
    for (const std::int32_t demand : demandsKw) {
      const AllowedRates allowed = AllowedRatesFor(demand);
      if (rate < allowed.lowest || rate > allowed.highest) continue;
      for (const std::int32_t hours : hoursUses) {
        BillInputs inputs;
        inputs.selectedRate = rate;
        inputs = WithEnergy(WithDemand(inputs, demand),
                            static_cast<std::int32_t>(static_cast<std::int64_t>(demand) * hours));
        // Normalising may have moved the rate, so it is set again to make the row's label and its
        // price agree.
        inputs.selectedRate = rate;
        TypicalBill bill;
        bill.rate = rate;
        // Demand and energy are read back from the normalised inputs, so the row shows what was
        // actually priced.
        bill.demandKw = inputs.billingDemandKw;
        bill.hoursUse = hours;
        bill.energyKwh = inputs.energyKwh;
        bill.currentCents = PayableCents(current, inputs, currentSettings);
        bill.proposedCents = PayableCents(proposed, inputs, proposedSettings);
        bills.push_back(bill);
      }
    }
  }
  return bills;
}

}  // namespace torve
