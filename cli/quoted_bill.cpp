/*
 * Computes a quoted bill and renders it as aligned text, CSV fields or JSON values. QuoteBill runs
 * the engine, and QuotedBillOf adds the panel and the itemised lines to a bill; the text form then
 * reads that one structure instead of calculating again. Numbers pass through shared display
 * helpers, so the forms agree on the digits they show. The CSV fields can also be written from a
 * bare bill, which is how rows without a QuotedBill use the same columns.
 */
#include "cli/quoted_bill.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "billing/panel_texts.h"
#include "cli/csv_writer.h"
#include "cli/result_json.h"
#include "engine/bill_engine.h"
#include "engine/rate_method.h"
#include "platform/ascii_text.h"
#include "platform/visible_text.h"
#include "screen/picture_format.h"
#include "screen/shown_number.h"
#include "screen/text_utils.h"
#include "state/constants.h"

namespace torve::cli {

namespace {

// The pictures of the text form, those of the bill panels.
constexpr std::string_view kQuantityPicture = NumberField(QUANTITY_PICTURE);
constexpr std::string_view kAmountPicture = NumberField(AMOUNT_PICTURE);
constexpr std::string_view kPricePicture = NumberField(PRICE_PICTURE);
constexpr std::string_view kEnergyPricePicture = NumberField(ENERGY_PRICE_PICTURE);
// The text form's columns, 80 in all: label, quantity, unit, price, unit,
// then the amount, its last digit in column 79 and an adjustment's closing
// parenthesis in column 80.
constexpr std::size_t kLabelWidth = 30;
constexpr std::size_t kQuantityWidth = 10;
constexpr std::size_t kQuantityUnitWidth = 4;
constexpr std::size_t kPriceWidth = 9;
constexpr std::size_t kPriceUnitWidth = 6;
// " x " and " =" stand between them.
constexpr std::size_t kAmountColumn = kLabelWidth + kQuantityWidth + 1 + kQuantityUnitWidth + 3 +
                                      kPriceWidth + 1 + kPriceUnitWidth + 2;
// The amount column starts after 30 + 10 + 1 + 4 + 3 + 9 + 1 + 6 + 2 = 66 characters, and 66 + 13
// = 79, leaving one more for the parenthesis. Changing any width above moves every amount.
constexpr std::size_t kAmountWidth = 13;

// Kept out of kBillCsvColumns because BillCsvColumns returns only what follows the customer;
// QuoteCsvHeader joins the two.
constexpr std::string_view kCustomerColumn = "customer";
constexpr std::string_view kBillCsvColumns =
    "family,rate,rate_name,method,demand_kw,energy_kwh,rkva,tax_percent,hours_in_month,"
    "subtotal,rate_adjustment,sales_tax,total,minimum_bill,average_cost_cents_per_kwh";

// A number in its picture, without the picture's blanks, right-aligned in width.
std::string RightAligned(std::string_view text, std::size_t width) {
  // Text wider than the column is kept whole and pushes the row out. The test also stops the
  // unsigned subtraction from wrapping: 6 characters in a width of 10 get 4 blanks, 12 characters
  // get none.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

// The picture's own blanks are removed first, so the width alone decides the alignment.
std::string RightAligned(std::string_view picture, double value, std::size_t width) {
  return RightAligned(WithoutOuterBlanks(FormatWithPicture(picture, value)), width);
}

// An amount in the quote text's amount column.
std::string AmountColumnText(double amount) {
  return RightAligned(kAmountPicture, amount, kAmountWidth);
}

// A line's quantity in its column, as typed where it has decimals.
std::string QuantityText(const BillLine& line) {
  // A whole quantity goes through the panel's picture; one with decimals is formatted with its own
  // count of them, which that picture does not take into account.
  if (line.quantityDecimals == 0) {
    return RightAligned(kQuantityPicture, line.quantity.value(), kQuantityWidth);
  }
  return RightAligned(ShownNumberText(line.quantity.value(), line.quantityDecimals),
                      kQuantityWidth);
}

// Block and step are added only when above zero. A label L with block 2 and step 1 becomes "L,
// block 2 step 1", and with neither it stays "L".
std::string LineLabel(const BillLine& line) {
  std::string label(line.label);
  if (line.block > 0) label += ", block " + std::to_string(line.block);
  if (line.step > 0) label += " step " + std::to_string(line.step);
  return label;
}

}  // namespace

// For 123.47 the product is about 1234.7, the floor 1234 and the result 123.4, where rounding
// would give 123.5. Callers format the result with one decimal.
double ShownHoursUse(float hoursUse) {
  return std::floor(hoursUse * 10.0f) / 10.0f;
}

QuotedBill QuoteBill(const BillRequest& request) {
  const RateData& rates = request.family.rates;
  return QuotedBillOf(rates, request.inputs, request.settings,
                      ComputeBill(rates, request.inputs, request.settings));
}

// Does not run the engine: the bill must come from these same inputs and settings, or the panel
// and lines will not match it. Everything but the rates is copied into the quote.
QuotedBill QuotedBillOf(const RateData& rates, const BillInputs& inputs,
                        const ProgramSettings& settings, const BillResult& bill) {
  QuotedBill quote;
  quote.inputs = inputs;
  quote.settings = settings;
  quote.bill = bill;
  // The panel and lines are derived last, from the copies already stored in the quote.
  quote.panel = PanelOf(quote.inputs, quote.settings, quote.bill);
  quote.lines = BillLinesOf(rates, quote.inputs, quote.settings, quote.bill);
  return quote;
}

// The value is formatted and then parsed back, so the JSON number carries the displayed digits and
// not the full binary value. With no decimals it becomes an integer, which is written as 5 and not
// 5.0.
Json ShownJson(double value, int decimals) {
  const std::string text = ShownNumberText(value, decimals);
  if (decimals == 0) return std::stoll(text);
  return std::stod(text);
}

Json MoneyJson(double dollars) {
  return ShownJson(dollars, MONEY_DECIMALS);
}

// Parsing CentsText's own result keeps the number and the money text from disagreeing.
double CentsNumber(std::int64_t cents) {
  return std::stod(CentsText(cents));
}

Json RequestJson(const BillRequest& request) {
  return InputsJson(request.familyName, request.inputs);
}

Json InputsJson(const std::string& familyName, const BillInputs& inputs) {
  // Starting from VersionedJson puts schema_version first, and the ordered type keeps the members
  // below in the order they are assigned.
  Json json = VersionedJson();
  json["family"] = familyName;
  json["customer"] = inputs.customerName;
  json["demand_kw"] = inputs.billingDemandKw;
  json["energy_kwh"] = inputs.energyKwh;
  json["rkva"] = ShownJson(inputs.excessReactiveRkva, TypedDecimals(inputs.excessReactiveRkva));
  json["tax_percent"] = inputs.taxPercent;
  json["hours_in_month"] = inputs.hoursInMonth;
  return json;
}

// Indented by two, with characters outside ASCII written as themselves and not as escapes.
std::string DocumentText(const Json& document) {
  // Every text in it is UTF-8 already; a byte that is not is written as U+FFFD
  // rather than ending the program.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

std::string InputsText(const BillRequest& request, const QuotedBill& quote) {
  const BillInputs& inputs = quote.inputs;
  const BillResult& bill = quote.bill;
  std::string text;
  // Customer and family names are free text, so they are escaped to keep each on its line of the
  // listing.
  text += "Customer:          " + VisiblyEscaped(inputs.customerName) + "\n";
  text += "Rate:              " + RateScheduleName(request, inputs.selectedRate) + " (" +
          VisiblyEscaped(request.familyName) + " family, " +
          std::string(MethodKey({inputs.selectedRate, quote.settings.calcMethod})) + " method)\n";
  text += "Billing demand:    " + ShownNumberText(inputs.billingDemandKw, 0) + " kW\n";
  text += "Energy used:       " + ShownNumberText(inputs.energyKwh, 0) + " kWh\n";
  // Reactive demand and tax are printed from the text kept in the inputs, not formatted again from
  // their numbers.
  text += "Excess reactive:   " + inputs.excessReactiveText + " RKVA\n";
  text += "Tax percentage:    " + inputs.taxPercentText + " %\n";
  // Hours in the month and load factor are listed for this rate alone.
  if (inputs.selectedRate == RATE_HLF) {
    text += "Hours in month:    " + std::to_string(inputs.hoursInMonth) + "\n";
    text += "Load factor:       " + ShownNumberText(bill.loadFactorPercent, LOAD_FACTOR_DECIMALS) +
            " %\n";
  }
  text +=
      "Hours use:         " + ShownNumberText(ShownHoursUse(bill.hoursUse), HOURS_USE_DECIMALS) +
      "\n";
  if (bill.minimumBill) {
    text += inputs.selectedRate == RATE_HLF ? "MINIMUM BILL (75 % load factor billed)\n"
                                            : "MINIMUM BILL\n";
  }
  return text;
}

std::string ItemsText(std::span<const BillLine> lines) {
  std::string text;
  for (const BillLine& line : lines) {
    std::string row = PadWithBlanks(LineLabel(line), kLabelWidth);
    // A line without a quantity has nothing to multiply, so its middle columns stay blank and only
    // the label and amount show.
    if (line.hasQuantity) {
      // Two price decimals select the ordinary price picture; any other count selects the energy
      // price picture. Both fill the same width.
      row += QuantityText(line) + " " + PadWithBlanks(line.quantityUnit, kQuantityUnitWidth) +
             " x " +
             RightAligned(line.priceDecimals == 2 ? kPricePicture : kEnergyPricePicture, line.price,
                          kPriceWidth) +
             " " + PadWithBlanks(line.priceUnit, kPriceUnitWidth) + " =";
    }
    // Brings short rows up to the amount column, so amounts line up whether or not a quantity was
    // printed.
    row = PadWithBlanks(row, kAmountColumn);
    row += AmountColumnText(line.amount);
    text += row + "\n";
  }
  return text;
}

}  // namespace

std::string QuoteText(const BillRequest& request, const QuotedBill& quote) {
  const BillInputs& inputs = quote.inputs;
  const BillResult& bill = quote.bill;
  std::string text = InputsText(request, quote) + "\n";
  // The panel's items, the rate adjustment (taken off) and the tax after the sub total.
  text += ItemsText(quote.lines.BeforeSubtotal());
  // The panel decides which subtotal applies, so it is passed along with the bill.
  text += PadWithBlanks("Sub Total", kAmountColumn) +
          AmountColumnText(PanelSubtotal(quote.panel, bill)) + "\n";
  // These two are fetched by item because they follow the subtotal and their labels gain the
  // adjustment's name or the tax percentage.
  const BillLine& adjustment = quote.lines.Of(BillItem::kRateAdjustment);
  const BillLine& tax = quote.lines.Of(BillItem::kSalesTax);
  // One blank fewer makes room for the opening parenthesis: 65 + 1 + 13 = 79, so the digits align
  // with the other amounts and the closing parenthesis takes column 80.
  text += PadWithBlanks(std::string(adjustment.label) + " (" +
                            DataText(request.family.rates.rateAdjName) + ")",
                        kAmountColumn - 1) +
          "(" + AmountColumnText(adjustment.amount) + ")\n";
  text +=
      PadWithBlanks(std::string(tax.label) + " (" + inputs.taxPercentText + "%)", kAmountColumn) +
      AmountColumnText(tax.amount) + "\n";
  text += PadWithBlanks("Total Bill", kAmountColumn) + AmountColumnText(bill.payableTotal) + "\n";
  text += "Average cost:      " +
          (bill.averageCostShown
               ? ShownNumberText(bill.averageCostCents, AVERAGE_COST_DECIMALS) + " cents/kWh"
               : std::string("-.-")) +
          "\n";
  return text;
}

std::string_view BillCsvColumns() {
  return kBillCsvColumns;
}

void AppendBillCsvFields(CsvLine& line, const BillRequest& request, const BillInputs& inputs,
                         const ProgramSettings& settings, const BillResult& bill) {
  // Worked out here because callers may pass a bill without a QuotedBill.
  const BillPanel panel = PanelOf(inputs, settings, bill);
  // The order must match kBillCsvColumns field for field. This chain writes the first fourteen of
  // its fifteen columns, and the average cost below is the last.
  line.Text(request.familyName)
      .Integer(inputs.selectedRate)
      .Text(RateScheduleName(request, inputs.selectedRate))
      .Word(MethodKey({inputs.selectedRate, settings.calcMethod}))
      .Integer(inputs.billingDemandKw)
      .Integer(inputs.energyKwh)
      .Shown(inputs.excessReactiveRkva, TypedDecimals(inputs.excessReactiveRkva))
      .Plain(inputs.taxPercent)
      .Integer(inputs.hoursInMonth)
      .Money(PanelSubtotal(panel, bill))
      .Money(PanelRateAdjustment(panel, bill))
      .Money(PanelSalesTax(panel, bill))
      .Money(bill.payableTotal)
      .Flag(bill.minimumBill);
  if (bill.averageCostShown) {
    line.Shown(bill.averageCostCents, AVERAGE_COST_DECIMALS);
  } else {
    // An empty field keeps the row at its full number of columns.
    line.Empty();
  }
}

std::string QuoteCsvHeader() {
  return std::string(kCustomerColumn) + "," + std::string(kBillCsvColumns) + "\n";
}

std::string QuoteCsvRow(const BillRequest& request, const QuotedBill& quote) {
  CsvLine line;
  // The customer goes first, as in QuoteCsvHeader, and the shared fields follow.
  line.Text(quote.inputs.customerName);
  AppendBillCsvFields(line, request, quote.inputs, quote.settings, quote.bill);
  return line.str();
}

}  // namespace torve::cli
