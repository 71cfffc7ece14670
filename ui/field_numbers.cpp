#include "ui/field_numbers.h"

#include "screen/numeric_value.h"
#include "state/constants.h"
#include "ui/worksheet_layout.h"

namespace torve {

void TakeFieldNumber(BillInputs& inputs, std::int16_t field) {
  switch (field) {
    case FIELD_BILLING_DEMAND:
      inputs.billingDemandKw = NearestInt32(NumericValueWithGrouping(inputs.billingDemandText));
      break;
    case FIELD_ENERGY:
      inputs.energyKwh = NearestInt32(NumericValueWithGrouping(inputs.energyText));
      break;
    case FIELD_EXCESS_REACTIVE:
      inputs.excessReactiveRkva = ToSingle(NumericValueWithGrouping(inputs.excessReactiveText));
      break;
    case FIELD_TAX_PERCENT:
      inputs.taxPercent = NumericValueWithGrouping(inputs.taxPercentText);
      break;
    case FIELD_HOURS_IN_MONTH: {
      const double hours = NumericValueWithGrouping(inputs.hoursInMonthText);
      inputs.hoursInMonth = hours > MOST_HOURS_IN_MONTH ? MOST_HOURS_IN_MONTH : NearestInt16(hours);
      break;
    }
    default:
      break;
  }
}

}  // namespace torve
