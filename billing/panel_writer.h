#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "billing/bill_lines.h"
#include "billing/panel_texts.h"
#include "state/program.h"
#include "ui/worksheet_layout.h"

namespace torve {

// Where the bill panels lie: rows PANEL_FIRST_ROW to PANEL_LAST_ROW of the
// screen (ui/worksheet_layout.h), each row 76 columns from column 3.
inline constexpr int PANEL_FIRST_COLUMN = 3;
inline constexpr std::size_t PANEL_ROW_WIDTH = 76;
// The last column a panel writes: the rate adjustment's closing parenthesis.
inline constexpr int PANEL_LAST_COLUMN = 79;

// The panels under a heading (shortcut, hours in month, minimum bill): two
// rows above the heading, one below it, then the items.
inline constexpr int PANEL_HEADING_ROW = PANEL_FIRST_ROW + 2;
inline constexpr int PANEL_ITEMS_ROW = PANEL_HEADING_ROW + 2;

// The columns of a quantity line: quantity, its unit, price, its unit, amount.
inline constexpr int PANEL_QUANTITY_COLUMN = 27;
inline constexpr int PANEL_QUANTITY_UNIT_COLUMN = 38;
inline constexpr int PANEL_PRICE_COLUMN = 45;
inline constexpr int PANEL_PRICE_UNIT_COLUMN = 56;
inline constexpr int PANEL_AMOUNT_COLUMN = 65;

// Attribute of the pictures' literal characters in every panel.
inline constexpr int PANEL_LITERAL_ATTRIBUTE = 30;

// The longest rate adjustment name that keeps the amount at columns 66 to 79.
inline constexpr std::size_t RATE_ADJUSTMENT_NAME_ROOM = 40;

// One line of a bill panel: the quantity and price columns with their unit
// texts, and the amount.
struct QuantityLine {
  std::string_view label;  // 24 characters from column 3
  std::string_view quantityUnit;
  std::string_view priceUnit;
  PanelNumber quantity;
  PanelNumber price;
  std::string_view pricePicture;
  double amount = 0;
  bool priceBeforeQuantity = false;  // the order the numbers are written in
};

// Draws the rows 10 to 25 of the bill panels straight into video memory: texts
// through the cursor in the label attribute unless another is given, numbers
// through pictures with literal attribute 30 and the amount attribute. The
// whole-row lines (Blank to SalesTax) skip a row that shows what they would
// draw, so that a recalculation redraws only the rows whose values changed. A
// number wider than its picture's field (and the room given before it) raises
// the overflow error (6).
class PanelWriter {
 public:
  explicit PanelWriter(Program& program) : program_(program) {}

  void Text(int row, int column, std::string_view text);
  void Text(int row, int column, std::string_view text, int attribute);
  // room: the blank cells before the field that the number may take.
  void Number(int row, int column, const std::string& numberText, std::string_view picture,
              int room = 0);

  // 76 blanks from column 3.
  void Blank(int row);
  void Blank(int row, int attribute);
  // A text made up with blanks to 76 characters from column 3.
  void Heading(int row, std::string_view text, int attribute);
  // The rows above the items of a headed panel, the heading in the given
  // attribute; returns the first item's row.
  int HeadedTop(std::string_view heading, int attribute);
  // The label made up to 62 characters, the amount with a floating dollar sign.
  void DollarLine(int row, std::string_view label, double amount);
  void Quantity(int row, const QuantityLine& line);
  // 62 blanks, 14 single horizontal lines, one blank.
  void Rule(int row);
  void RateAdjustment(int row, std::string_view label, double amount);
  void SalesTax(int row, std::string_view label, double amount);

  // A line of the bill on its row: a dollar line, a priced line (its price
  // written before its quantity where priceFirst), the rate adjustment or the
  // sales tax.
  void Line(int row, const BillLine& line, bool priceFirst = false);
  // A priced line under a label of the panel's own (the standard method's
  // energy steps and blocks).
  void Priced(int row, const BillLine& line, std::string_view label, bool priceFirst = false);
  // From row on: rule, sub total, the rate adjustment and sales tax lines,
  // rule, total bill.
  void AdjustedTotals(int row, const BillLines& lines, double subtotal, double totalBill);

  int labelAttribute() const { return program_.attributes.labelAttribute; }
  int amountAttribute() const { return program_.attributes.amountAttribute; }

 private:
  // What a whole row is drawn from, laid end to end as bytes (a row drawn
  // from more than the room holds is drawn every time).
  class RowSource {
   public:
    RowSource& Add(std::string_view text);
    RowSource& Add(double value);
    RowSource& Add(int value);
    RowSource& Add(const PanelNumber& number);
    std::string_view bytes() const { return {bytes_, size_}; }
    bool complete() const { return complete_; }

   private:
    void Append(const void* data, std::size_t size);
    static constexpr std::size_t kRoom = 256;
    char bytes_[kRoom];
    std::size_t size_ = 0;
    bool complete_ = true;
  };

  // Draws a whole row, unless it shows already what it would draw: drawn
  // last from the same source, and its cells untouched since.
  template <typename Draw>
  void DrawRow(int row, const RowSource& source, Draw draw);

  Program& program_;
};

// The text in the parentheses of the rate adjustment line, 44 characters from
// column 23 for a name of up to 40 characters; a longer name is cut to 40.
std::string RateAdjustmentText(std::string_view name);

}  // namespace torve
