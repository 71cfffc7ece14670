/*
 * Turns the text of a worksheet number field into the number held in BillInputs. TakeFieldNumber
 * finds and reads the text, then hands the value to SetFieldNumber, which picks the conversion;
 * callers can also enter there. A number field belongs in both switches, or its text would be read
 * but not stored, or not read at all.
 */
#include "ui/field_numbers.h"

#include "screen/numeric_value.h"
#include "state/constants.h"
#include "ui/worksheet_layout.h"

namespace torve {

namespace {

const std::string* NumberFieldText(const BillInputs& inputs, std::int16_t field) {
  switch (field) {
    case FIELD_BILLING_DEMAND:
      return &inputs.billingDemandText;
    case FIELD_ENERGY:
      return &inputs.energyText;
    case FIELD_EXCESS_REACTIVE:
      return &inputs.excessReactiveText;
    case FIELD_TAX_PERCENT:
      return &inputs.taxPercentText;
    case FIELD_HOURS_IN_MONTH:
      return &inputs.hoursInMonthText;
    default:
      return nullptr;
  }
}

}  // namespace

void TakeFieldNumber(BillInputs& inputs, std::int16_t field) {
  const std::string* text = NumberFieldText(inputs, field);
  if (text != nullptr) SetFieldNumber(inputs, field, NumericValueWithGrouping(*text));
}

void SetFieldNumber(BillInputs& inputs, std::int16_t field, double value) {
  // A typed "-0" is zero, shown and written without a sign.
  if (value == 0) value = 0;
  switch (field) {
    case FIELD_BILLING_DEMAND:
      inputs.billingDemandKw = NearestInt32(value);
      break;
    case FIELD_ENERGY:
      inputs.energyKwh = NearestInt32(value);
      break;
    case FIELD_EXCESS_REACTIVE:
      inputs.excessReactiveRkva = ToSingle(value);
      break;
    case FIELD_TAX_PERCENT:
      inputs.taxPercent = value;
      break;
    case FIELD_HOURS_IN_MONTH:
      // The cap is tested before rounding, so 999999 becomes MOST_HOURS_IN_MONTH and does not
      // reach the 16-bit conversion.
      inputs.hoursInMonth = value > MOST_HOURS_IN_MONTH ? MOST_HOURS_IN_MONTH : NearestInt16(value);
      break;
    default:
      break;
  }
}

}  // namespace torve
