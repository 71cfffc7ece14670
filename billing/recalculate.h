#pragma once

#include "engine/common_charges.h"
#include "state/program.h"

namespace torve {

// Normalises the inputs, applies the rate eligibility and clamp, computes the
// bill of the rate and method in force and redraws it (rows 10 to 25, the rate
// name, row 8 and the average cost). Runs after every change.
void RecalculateBill(Program& program);

// After an overflow: every number the last whole bill was made of that has
// changed since (a field, the fuel rate) goes back to its value then, the
// field's text with it, shown again; false when no bill was shown whole yet.
bool GoBackToSoundInputs(Program& program);

// The engine's common charges of the program's inputs into its bill, with the
// hours use kept in the working state.
void ComputeCommonCharges(Program& program);

// The hours use on row 8 from column 55, cut to one decimal, or " Too High".
void ShowHoursUse(Program& program);

}  // namespace torve
