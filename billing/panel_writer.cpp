/*
 * Writes the rows of the bill panels into video memory and skips those that already show the right
 * content. Each row method packs everything its drawing depends on into a RowSource and passes it
 * to DrawRow with a function that draws the row. DrawRow compares the source and the cells on
 * screen with the row's memo in program state, and draws only on a difference. BillLine items
 * enter through Line, which picks the row method, and AdjustedTotals stacks the closing rows. Text
 * and Number do the actual writing and know nothing of the memos.
 */
#include "billing/panel_writer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/runtime_error.h"
#include "screen/direct_video.h"
#include "screen/number_text.h"
#include "screen/number_writer.h"
#include "screen/text_utils.h"

namespace torve {

namespace {

// The label's 62 columns and the 15 characters of the amount pictures make one row. A rule fills
// the same 77: 62 blanks, 14 line characters under the amount and a closing blank.
constexpr std::size_t kLabelWidth = 62;
constexpr std::size_t kRuleLines = 14;
constexpr char kHorizontalLine = static_cast<char>(196);

// The opening text covers columns 66 and 67, and the 11 characters of the amount's picture columns
// 68 to 78. The room works out as 68 - 66 - 1 = 1, the blank at column 67.
constexpr int kAdjustmentTextColumn = 23;
constexpr int kAdjustmentOpenColumn = 66;
constexpr int kAdjustmentAmountColumn = 68;
constexpr int kAdjustmentCloseColumn = PANEL_LAST_COLUMN;
constexpr std::string_view kAdjustmentOpen = "( ";
constexpr std::string_view kAdjustmentClose = ")";
// The blank between the opening parenthesis and the amount's field.
constexpr int kAdjustmentRoom = kAdjustmentAmountColumn - kAdjustmentOpenColumn - 1;

constexpr int kTaxTextColumn = 16;
// The blanks between the percentage and the amount: from column 23, or from
// the end of a longer percentage, to column 64.
constexpr int kTaxBlanksColumn = 23;
constexpr int kTaxBlanksEndColumn = 65;

}  // namespace

void PanelWriter::Text(int row, int column, std::string_view text) {
  Text(row, column, text, labelAttribute());
}

void PanelWriter::Text(int row, int column, std::string_view text, int attribute) {
  program_.console().Locate(row, column);
  WriteTextAtCursor(program_.console(), text, attribute);
}

void PanelWriter::Number(int row, int column, const std::string& numberText,
                         std::string_view picture, int room) {
  // A number that would run on over the panel is the overflow, never shown.
  if (!WriteFittingNumberField(program_.video(), numberText, picture, PANEL_LITERAL_ATTRIBUTE,
                               amountAttribute(), row, column, room)) {
    throw RuntimeError(kErrorOverflow);
  }
}

void PanelWriter::RowSource::Append(const void* data, std::size_t size) {
  // Comparing with the space left avoids overflowing a sum. Once a piece has not fitted, the
  // source stays incomplete even if later, smaller pieces fit, and DrawRow then never relies on
  // it.
  if (size > kRoom - size_) {
    complete_ = false;
    return;
  }
  std::memcpy(bytes_ + size_, data, size);
  size_ += size;
}

PanelWriter::RowSource& PanelWriter::RowSource::Add(std::string_view text) {
  // The length goes first so that neighbouring texts cannot run together: "ab" and "c" differ from
  // "a" and "bc".
  Add(static_cast<int>(text.size()));
  Append(text.data(), text.size());
  return *this;
}

PanelWriter::RowSource& PanelWriter::RowSource::Add(double value) {
  Append(&value, sizeof value);
  return *this;
}

PanelWriter::RowSource& PanelWriter::RowSource::Add(int value) {
  Append(&value, sizeof value);
  return *this;
}

PanelWriter::RowSource& PanelWriter::RowSource::Add(const PanelNumber& number) {
  // The kind counts because equal values can have different texts: 0.1f widened to double reads
  // 0.1 as a single but shows more digits as a double.
  return Add(number.kind()).Add(number.value());
}

// Draws a row unless its memo proves it is already there. Whatever can change the drawing,
// attributes included, must be in the source, or a stale row stays on screen. Callers must not
// rely on the cursor afterwards, as a skipped row does not move it.
template <typename Draw>
void PanelWriter::DrawRow(int row, const RowSource& source, Draw draw) {
  PanelRowMemo& memo = program_.state.panelRows[static_cast<std::size_t>(row)];
  const VideoMemory& video = program_.video();
  // This is a view of live video memory, not a copy: it shows the old cells in the comparison and
  // the new ones after draw().
  const auto shown = video.Visible().subspan(static_cast<std::size_t>(VideoMemory::Offset(row, 1)),
                                             kScreenColumns);
  // Cells are two bytes without padding: a row compares as one block of bytes.
  static_assert(std::has_unique_object_representations_v<Cell>);
  // Sources compare byte by byte, so 0.0 and -0.0 count as different, which costs only a redraw.
  // The cell comparison catches anything else written over the row since it was last drawn.
  if (memo.valid && source.complete() && memo.drawnFrom == source.bytes() &&
      std::memcmp(shown.data(), memo.cells.data(), sizeof(Cell) * memo.cells.size()) == 0) {
    return;
  }
  memo.valid = false;  // should the drawing fail part way
  draw();
  // Without the complete source the row cannot be recognised later, so its memo stays invalid and
  // it is drawn anew each time.
  if (!source.complete()) return;
  std::copy(shown.begin(), shown.end(), memo.cells.begin());
  memo.drawnFrom.assign(source.bytes());
  memo.valid = true;
}

void PanelWriter::Blank(int row) {
  Blank(row, labelAttribute());
}

void PanelWriter::Blank(int row, int attribute) {
  // The letter that starts a source tells the kinds of row apart, so each row method needs its
  // own. It is stored as an int, since a char promotes to the int overload.
  DrawRow(row, RowSource().Add('B').Add(attribute),
          [&] { Text(row, PANEL_FIRST_COLUMN, std::string(PANEL_ROW_WIDTH, ' '), attribute); });
}

void PanelWriter::Heading(int row, std::string_view text, int attribute) {
  DrawRow(row, RowSource().Add('H').Add(text).Add(attribute),
          [&] { Text(row, PANEL_FIRST_COLUMN, PadWithBlanks(text, PANEL_ROW_WIDTH), attribute); });
}

// Returns the row where the caller's first item belongs.
int PanelWriter::HeadedTop(std::string_view heading, int attribute) {
  for (int row = PANEL_FIRST_ROW; row < PANEL_HEADING_ROW; ++row) Blank(row);
  Heading(PANEL_HEADING_ROW, heading, attribute);
  Blank(PANEL_HEADING_ROW + 1);
  return PANEL_ITEMS_ROW;
}

void PanelWriter::DollarLine(int row, std::string_view label, double amount) {
  DrawRow(row,
          RowSource().Add('D').Add(label).Add(amount).Add(labelAttribute()).Add(amountAttribute()),
          [&] {
            Text(row, PANEL_FIRST_COLUMN, PadWithBlanks(label, kLabelWidth));
            Number(row, PANEL_AMOUNT_COLUMN, NumberText(amount), DOLLAR_PICTURE);
          });
}

void PanelWriter::Quantity(int row, const QuantityLine& line) {
  // The numbers enter the source as values. Their texts are made inside the drawing function, so
  // an unchanged row costs no formatting.
  RowSource source;
  source.Add('Q')
      .Add(line.label)
      .Add(line.quantityUnit)
      .Add(line.priceUnit)
      .Add(line.quantity)
      .Add(line.price)
      .Add(line.pricePicture)
      .Add(line.amount)
      .Add(line.priceBeforeQuantity ? 1 : 0)
      .Add(labelAttribute())
      .Add(amountAttribute());
  DrawRow(row, source, [&] {
    Text(row, PANEL_FIRST_COLUMN, line.label);
    Text(row, PANEL_QUANTITY_UNIT_COLUMN, line.quantityUnit);
    Text(row, PANEL_PRICE_UNIT_COLUMN, line.priceUnit);
    // Both orders fill the same columns. The difference shows when a number does not fit, as the
    // overflow then stops the row with only the earlier parts drawn.
    if (line.priceBeforeQuantity) {
      Number(row, PANEL_PRICE_COLUMN, line.price.Text(), line.pricePicture);
      Number(row, PANEL_QUANTITY_COLUMN, line.quantity.Text(), QUANTITY_PICTURE);
    } else {
      Number(row, PANEL_QUANTITY_COLUMN, line.quantity.Text(), QUANTITY_PICTURE);
      Number(row, PANEL_PRICE_COLUMN, line.price.Text(), line.pricePicture);
    }
    Number(row, PANEL_AMOUNT_COLUMN, NumberText(line.amount), AMOUNT_PICTURE);
  });
}

void PanelWriter::Rule(int row) {
  DrawRow(row, RowSource().Add('R').Add(labelAttribute()), [&] {
    Text(row, PANEL_FIRST_COLUMN,
         std::string(kLabelWidth, ' ') + std::string(kRuleLines, kHorizontalLine) + " ");
  });
}

void PanelWriter::Line(int row, const BillLine& line, bool priceFirst) {
  // There is no default case, so a new BillItem needs its own case here or its row is left
  // undrawn. priceFirst matters only to the four priced items.
  switch (line.item) {
    case BillItem::kBaseCharge:
    case BillItem::kCorrectionFactor:
      DollarLine(row, line.panelLabel, line.amount);
      break;
    case BillItem::kRateAdjustment:
      RateAdjustment(row, line.panelLabel, line.amount);
      break;
    case BillItem::kSalesTax:
      SalesTax(row, line.panelLabel, line.amount);
      break;
    case BillItem::kDemandCharge:
    case BillItem::kEnergyCharge:
    case BillItem::kFuelCost:
    case BillItem::kExcessReactive:
      Priced(row, line, line.panelLabel, priceFirst);
      break;
  }
}

void PanelWriter::Priced(int row, const BillLine& line, std::string_view label, bool priceFirst) {
  Quantity(row, {label, line.panelQuantityUnit, line.panelPriceUnit, line.quantity, line.price,
                 line.pricePicture, line.amount, priceFirst});
}

// Takes six rows: started at row 19, the rules are on 19 and 23, the sub total on 20, the
// adjustment on 21, the tax on 22 and the total on 24. The lines must hold both an adjustment and
// a tax, because Of falls back to the base charge, which would be drawn in their place.
void PanelWriter::AdjustedTotals(int row, const BillLines& lines, double subtotal,
                                 double totalBill) {
  Rule(row);
  DollarLine(row + 1, SUB_TOTAL_LABEL, subtotal);
  Line(row + 2, lines.Of(BillItem::kRateAdjustment));
  Line(row + 3, lines.Of(BillItem::kSalesTax));
  Rule(row + 4);
  DollarLine(row + 5, TOTAL_BILL_LABEL, totalBill);
}

void PanelWriter::RateAdjustment(int row, std::string_view label, double amount) {
  const std::string_view name = program_.rates.rateAdjName;
  DrawRow(row,
          RowSource()
              .Add('A')
              .Add(label)
              .Add(name)
              .Add(amount)
              .Add(labelAttribute())
              .Add(amountAttribute()),
          [&] {
            Text(row, PANEL_FIRST_COLUMN, label);
            Text(row, kAdjustmentTextColumn, RateAdjustmentText(name));
            // Both parentheses are written before the amount, so that the blank after the opening
            // one cannot erase a digit placed at column 67.
            Text(row, kAdjustmentOpenColumn, kAdjustmentOpen, amountAttribute());
            Text(row, kAdjustmentCloseColumn, kAdjustmentClose, amountAttribute());
            Number(row, kAdjustmentAmountColumn, NumberText(amount), ADJUSTMENT_PICTURE,
                   kAdjustmentRoom);
          });
}

void PanelWriter::SalesTax(int row, std::string_view label, double amount) {
  const double taxPercent = program_.inputs.taxPercent;
  DrawRow(row,
          RowSource()
              .Add('T')
              .Add(label)
              .Add(taxPercent)
              .Add(amount)
              .Add(labelAttribute())
              .Add(amountAttribute()),
          [&] {
            Text(row, PANEL_FIRST_COLUMN, label);
            // The percentage billed, with all its decimals.
            const std::string percent = "  (" + PlainNumberText(taxPercent) + "%) ";
            Text(row, kTaxTextColumn, percent, amountAttribute());
            // A tax of 5 gives a text of 7 characters that ends at column 22, so the blanks start
            // at 23. With 8.25 it has 10 and they start at 26, 39 of them. A text reaching column
            // 65 gets none, which also keeps the count from going negative.
            const int blanksColumn =
                std::max(kTaxBlanksColumn, kTaxTextColumn + static_cast<int>(percent.size()));
            if (blanksColumn < kTaxBlanksEndColumn) {
              Text(row, blanksColumn,
                   std::string(static_cast<std::size_t>(kTaxBlanksEndColumn - blanksColumn), ' '));
            }
            Number(row, PANEL_AMOUNT_COLUMN, NumberText(amount), AMOUNT_PICTURE);
          });
}

std::string RateAdjustmentText(std::string_view name) {
  // Cutting the name first keeps the padding count from wrapping below zero. The result always has
  // the name room plus 4 characters, so a short name also clears the rest of a longer one.
  const std::string_view shown = name.substr(0, RATE_ADJUSTMENT_NAME_ROOM);
  return "(" + std::string(shown) + ") " +
         std::string(RATE_ADJUSTMENT_NAME_ROOM - shown.size(), ' ') + " ";
}

}  // namespace torve
