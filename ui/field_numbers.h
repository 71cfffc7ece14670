#pragma once

#include <cstdint>

#include "state/bill_inputs.h"

namespace torve {

// Sets the number of a worksheet number field from the field's text, by the
// field's own rule: digit-grouping commas read, kW and kWh rounded to whole
// numbers (halves to even), RKVA in single precision, the hours capped at
// MOST_HOURS_IN_MONTH. A number too large for its type raises the overflow
// error (6) and leaves the number as it was. Other fields are left alone.
void TakeFieldNumber(BillInputs& inputs, std::int16_t field);

// The same from the value the field's text reads as (NumericValueWithGrouping),
// for a caller that has read it already.
void SetFieldNumber(BillInputs& inputs, std::int16_t field, double value);

}  // namespace torve
