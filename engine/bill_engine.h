#pragma once

#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

// The one calculation of a bill that every front end uses: the worksheet
// draws its panels from it, the command line prints it, the average-cost
// table writes it. Pure: no console, no files, no allocation.

// The worksheet's normalisation, without drawing: a billing demand below 5 kW
// becomes 5 (text "5"), hours in month 0 becomes 1 (text "1"), hours in month
// 1500 (where the field holds every larger entry) gets the text "1500", and
// the rate is moved into what the demand allows.
BillInputs NormalisedInputs(BillInputs inputs);
// The same in place.
void NormaliseInputs(BillInputs& inputs);

// Whether NormalisedInputs would change the numbers of these inputs.
bool NeedsNormalising(const BillInputs& inputs);

// The whole bill of inputs.selectedRate under settings.calcMethod (rate 4 has
// one method) exactly as the worksheet computes it, with settings.fcrRate as
// the fuel rate. Inputs that are not normalised are priced as NormalisedInputs
// leaves them. A calcMethod other than standard or shortcut gives the minimum
// bill, as the worksheet shows it then. Raises the overflow error (6) when any
// amount comes out past what cents tell apart (engine/cents_limit.h), any other
// figure infinite or not a number, or the billed energy passes 32 bits.
BillResult ComputeBill(const RateData& rates, const BillInputs& inputs,
                       const ProgramSettings& settings);

// Raises the overflow error (6) unless every money amount of the bill is one
// cents tell apart and every other figure is finite.
void RequireBillWithinLimits(const BillResult& bill);

}  // namespace torve
