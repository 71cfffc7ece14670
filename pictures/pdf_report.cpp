/*
 * Sets one customer's bill analysis as a PDF and returns its bytes. PdfReport() normalises the
 * inputs, computes the bill and runs the sections down one Typesetter: heading, inputs, itemised
 * bill, comparison of the allowed rates, chart. The sections are joined by that page's y_, which
 * moves down with each row and returns to the top margin on a new page, so the order of the calls
 * is the order on paper. Figures pass through picture strings into Cells or a FigureTable, which
 * measures its rows before showing them. cairo writes through AppendToString into a string that is
 * whole only once the surface is finished.
 */
#include "pictures/pdf_report.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "billing/bill_lines.h"
#include "billing/report_heading.h"
#include "chart/chart_of_inputs.h"
#include "engine/bill_arithmetic.h"
#include "engine/bill_engine.h"
#include "engine/rate_eligibility.h"
#include "pictures/cairo_handles.h"
#include "pictures/chart_painter.h"
#include "platform/ascii_text.h"
#include "platform/cp437.h"
#include "screen/money_text.h"
#include "screen/picture_format.h"
#include "state/constants.h"

namespace torve {

namespace {

// Page sizes in points.
constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;
constexpr double kLetterWidth = 612;
constexpr double kLetterHeight = 792;
constexpr double kMargin = 56;
constexpr double kBodySize = 10;
constexpr double kHeadingSize = 14;
// Row height as a multiple of the font size: 14 points for body text, 19.6 for the heading.
constexpr double kLineGap = 1.4;
constexpr double kChartHeight = 300;
constexpr double kSmallestChartHeight = 170;

constexpr std::string_view kCompany = "QUILLONBROOKE COMPANY";
constexpr std::string_view kAnalysisForText = "Analysis for:";
constexpr std::string_view kBillingPeriodText = "Billing period:";
constexpr std::string_view kInputsText = "Inputs";
constexpr std::string_view kBillText = "Bill";
constexpr std::string_view kComparisonText = "Comparison of rates";
constexpr std::string_view kChartText = "Average cost against hours use";
constexpr std::string_view kTitlePrefix = "Analysis for ";
constexpr std::string_view kSubTotalText = "Sub Total";
constexpr std::string_view kTotalBillText = "Total Bill";
constexpr std::string_view kMinimumBillText = "The minimum bill applies.";
constexpr std::string_view kNoAverageCost = "-.-";

constexpr std::string_view kWholePicture = "###,###,###,###";
constexpr std::string_view kCentsPicture = "#####.#";

// Figures are trimmed because right-aligned text is placed by its measured width, in which an
// outer blank would count.
std::string Trimmed(const std::string& text) {
  return std::string(WithoutOuterBlanks(text));
}

std::string Whole(double value) {
  return Trimmed(FormatWithPicture(kWholePicture, value));
}
// The picture gets one # for each decimal: 3 decimals make "####.###", and 0 leaves out the point
// as well.
std::string Price(double price, int decimals) {
  std::string picture = "####";
  if (decimals > 0) picture += "." + std::string(static_cast<std::size_t>(decimals), '#');
  return Trimmed(FormatWithPicture(picture, price));
}
std::string Cents(double cents) {
  return Trimmed(FormatWithPicture(kCentsPicture, cents));
}

enum class Align { kLeft, kRight };

struct Cell {
  std::string text;  // UTF-8
  double x;          // the left edge, or the right edge for right-aligned text
  Align align = Align::kLeft;
};

// Lines of text down a page, starting a new page when one is full.
class Typesetter {
 public:
  Typesetter(cairo_t* cr, double width, double height)
      : cr_(cr), layouts_(cr), width_(width), height_(height) {}

  double left() const { return kMargin; }
  double right() const { return width_ - kMargin; }
  double y() const { return y_; }
  // Points left on this page.
  double room() const { return height_ - kMargin - y_; }

  // Sets all the cells at the same y_, the top of the line, then moves down by one row. Room is
  // asked for first, so a row is never split between two pages.
  void Row(const std::vector<Cell>& cells, double size = kBodySize, bool bold = false) {
    Need(size * kLineGap);
    for (const Cell& cell : cells) Show(cell, size, bold);
    y_ += size * kLineGap;
  }
  void Line(std::string_view text, double size = kBodySize, bool bold = false) {
    Row({{std::string(text), left()}}, size, bold);
  }
  // Moves down without asking for room: if that passes the bottom margin, the next Row() or Rule()
  // turns the page, and the gap is not carried over.
  void Space(double points = kBodySize * 0.8) { y_ += points; }
  // Takes 10 points in all, with the line drawn 3 points below y_, nearer to the text above it.
  void Rule() {
    Need(kBodySize);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, 0.6);
    cairo_move_to(cr_, left(), y_ + kBodySize * 0.3);
    cairo_line_to(cr_, right(), y_ + kBodySize * 0.3);
    cairo_stroke(cr_);
    y_ += kBodySize;
  }
  // Room for so many points, on a new page when this one has not.
  void Need(double points) {
    // Turns the page once at most, so points must be less than a page holds between its margins:
    // 729.89 on A4, 680 on letter.
    if (y_ + points > height_ - kMargin) NewPage();
  }
  // cairo_show_page() puts out the finished page and leaves a blank one; y_ has to go back with
  // it, or the text would go on from the old depth.
  void NewPage() {
    cairo_show_page(cr_);
    y_ = kMargin;
  }
  void Advance(double points) { y_ += points; }

  // The width of a text as it would be shown.
  double Width(std::string_view text, double size = kBodySize, bool bold = false) {
    int width = 0;
    int height = 0;
    // The layout comes from the same cache as the one Show() draws, so the width measured is the
    // width shown. Pango counts in units of 1/PANGO_SCALE of a point.
    pango_layout_get_size(layouts_.Of(text, size, bold), &width, &height);
    return static_cast<double>(width) / PANGO_SCALE;
  }

 private:
  void Show(const Cell& cell, double size, bool bold) {
    PangoLayout* const layout = layouts_.Of(cell.text, size, bold);
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    const double x =
        cell.align == Align::kRight ? cell.x - static_cast<double>(width) / PANGO_SCALE : cell.x;
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_move_to(cr_, x, y_);
    pango_cairo_show_layout(cr_, layout);
    // Drops the current point left from placing the text, so that it does not linger in the path
    // of what is drawn next.
    cairo_new_path(cr_);
  }

  cairo_t* cr_;
  TextLayouts layouts_;
  double width_;
  double height_;
  double y_ = kMargin;
};

// A table whose first column is left-aligned text and whose others are
// right-aligned figures: each column as wide as its widest cell, the last
// ending at the right margin, kColumnGap between any two, so that no two
// cells ever touch whatever the figures.
constexpr double kColumnGap = 14;
constexpr double kIndent = 12;

// Rows are gathered by Add() and drawn together by Show(), since no column has its place until its
// widest cell is known.
class FigureTable {
 public:
  explicit FigureTable(std::size_t figureColumns) : widths_(figureColumns, 0) {}

  // Brings the figures to the number of columns, a short row being filled up with empty ones,
  // because Show() indexes every column of every row.
  void Add(std::string label, std::vector<std::string> figures, bool bold = false) {
    figures.resize(widths_.size());
    rows_.push_back({std::move(label), std::move(figures), bold});
  }

  void Show(Typesetter& page) {
    for (const TableRow& row : rows_) {
      // Each row is measured in the weight it is drawn in, as bold text is wider.
      labelWidth_ = std::max(labelWidth_, page.Width(row.label, kBodySize, row.bold));
      for (std::size_t i = 0; i < widths_.size(); ++i) {
        widths_[i] = std::max(widths_[i], page.Width(row.figures[i], kBodySize, row.bold));
      }
    }
    // Right edges, from the margin leftwards.
    std::vector<double> rights(widths_.size());
    // With the right margin at 539.28 (A4) and widths of 50, 80 and 60, the right edges are 539.28
    // for the last column, 539.28 - 60 - 14 = 465.28 for the middle one and 465.28 - 80 - 14 =
    // 371.28 for the first.
    double edge = page.right();
    // The test comes before the decrement, so the unsigned index runs down to 0 and stops there
    // without wrapping inside the loop.
    for (std::size_t i = widths_.size(); i-- > 0;) {
      rights[i] = edge;
      edge -= widths_[i] + kColumnGap;
    }
    for (const TableRow& row : rows_) {
      std::vector<Cell> cells{{row.label, page.left() + kIndent}};
      for (std::size_t i = 0; i < widths_.size(); ++i) {
        if (!row.figures[i].empty()) cells.push_back({row.figures[i], rights[i], Align::kRight});
      }
      page.Row(cells, kBodySize, row.bold);
    }
  }

 private:
  struct TableRow {
    std::string label;
    std::vector<std::string> figures;
    bool bold;
  };
  std::vector<TableRow> rows_;
  std::vector<double> widths_;
  double labelWidth_ = 0;
};

void Check(cairo_status_t status) {
  CheckCairo(status, "cannot write the PDF report");
}

void Heading(Typesetter& page, const RateData& rates, const ReportSubject& subject) {
  page.Row({{std::string(kCompany), page.left()}, {subject.date, page.right(), Align::kRight}},
           kHeadingSize, true);
  page.Line(Cp437ToUtf8(
      CalculationsHeading(rates, subject.inputs.selectedRate, subject.settings.fcrName)));
  page.Space();
  const double valueX = page.left() + 100;
  page.Row({{std::string(kAnalysisForText), page.left()}, {subject.inputs.customerName, valueX}},
           kBodySize, true);
  // A period that is empty or all spaces gets no row.
  if (subject.servicePeriod.find_first_not_of(' ') != std::string::npos) {
    page.Row({{std::string(kBillingPeriodText), page.left()}, {subject.servicePeriod, valueX}});
  }
  page.Rule();
}

// A quantity as typed: whole units grouped, or with the decimals typed.
std::string Quantity(double value, int decimals) {
  if (decimals == 0) return Whole(value);
  // Two decimals make "###,###,###,###.##".
  std::string picture =
      std::string(kWholePicture) + "." + std::string(static_cast<std::size_t>(decimals), '#');
  return Trimmed(FormatWithPicture(picture, value));
}

void Inputs(Typesetter& page, const ReportSubject& subject, const BillResult& bill) {
  const BillInputs& inputs = subject.inputs;
  const double valueX = page.left() + 230;
  const double unitX = valueX + 8;
  // Values end at valueX and units start 8 points to its right, so the figures line up on their
  // last digit whatever their length.
  auto item = [&](std::string label, std::string value, std::string unit) {
    page.Row({{std::move(label), page.left() + kIndent},
              {std::move(value), valueX, Align::kRight},
              {std::move(unit), unitX}});
  };
  page.Line(kInputsText, kBodySize, true);
  item("Billing Demand", Whole(inputs.billingDemandKw), "kW");
  item("Energy Used", Whole(inputs.energyKwh), "kWh");
  // Rows that depend on the selected rate: reactive demand is left out for RATE_SMALL, and the
  // hours in the month are listed for RATE_HLF alone.
  if (inputs.selectedRate != RATE_SMALL) {
    item("Excess Reactive",
         Quantity(inputs.excessReactiveRkva, TypedDecimals(inputs.excessReactiveRkva)), "RKVA");
  }
  item("Tax Rate", inputs.taxPercentText, "%");
  if (inputs.selectedRate == RATE_HLF) item("Hours In Month", Whole(inputs.hoursInMonth), "Hours");
  page.Space(4);
  item("Hours Use of Demand", Whole(bill.hoursUse), "Hours Use");
  item("Average Energy Cost",
       bill.averageCostShown ? Cents(bill.averageCostCents) : std::string(kNoAverageCost),
       "Cents/kWh " + std::string(AVERAGE_BEFORE_ADJUSTMENT_TEXT));
  page.Rule();
}

// Turns each bill line into a table row, with the total in bold at the foot. A line without a
// quantity or a price leaves that column blank, so the amounts stay in one column.
void ItemisedBill(Typesetter& page, const RateData& rates, const ReportSubject& subject,
                  const BillResult& bill) {
  const BillLines lines = BillLinesOf(rates, subject.inputs, subject.settings, bill);
  const BillPanel panel = PanelOf(subject.inputs, subject.settings, bill);
  page.Line(kBillText, kBodySize, true);
  // Quantity with its unit, price with its unit, amount.
  FigureTable table(3);
  for (const BillLine& line : lines) {
    const bool takenOff = line.item == BillItem::kRateAdjustment;
    // The rate adjustment is a deduction: a subtotal row goes in just before it, and its own
    // amount stands in brackets.
    if (takenOff) {
      table.Add(std::string(kSubTotalText), {"", "", AmountText(PanelSubtotal(panel, bill))});
    }
    std::string label = Cp437ToUtf8(line.label);
    if (takenOff) label += " (" + Cp437ToUtf8(rates.rateAdjName) + ")";
    if (line.item == BillItem::kSalesTax) label += " (" + subject.inputs.taxPercentText + "%)";
    // Block and step count from 1, and 0 means the line has none: block 2, step 1 adds ", block 2
    // step 1".
    if (line.block > 0) label += ", block " + std::to_string(line.block);
    if (line.step > 0) label += " step " + std::to_string(line.step);
    std::string quantity;
    std::string price;
    if (line.hasQuantity) {
      quantity = Quantity(line.quantity.value(), line.quantityDecimals) + " " +
                 std::string(line.quantityUnit);
    }
    if (line.hasPrice) {
      price = "x " + Price(line.price, line.priceDecimals) + " " + std::string(line.priceUnit);
    }
    table.Add(std::move(label),
              {std::move(quantity), std::move(price),
               takenOff ? "(" + AmountText(line.amount) + ")" : AmountText(line.amount)});
  }
  table.Add(std::string(kTotalBillText), {"", "", "$" + AmountText(bill.payableTotal)}, true);
  table.Show(page);
  if (bill.minimumBill) page.Line(kMinimumBillText);
}

void Comparison(Typesetter& page, const RateData& rates, const ReportSubject& subject) {
  // Both ends of the range are included: rates 1 to 3 would be 3 rows.
  const AllowedRates allowed = AllowedRatesFor(subject.inputs.billingDemandKw);
  // The table whole, with its heading.
  const int rows = allowed.highest - allowed.lowest + 1;
  // The two extra rows are the section's title and the table's header, and the last 10 points are
  // the closing rule: 3 rates need 14 * 5 + 10 = 80 points.
  page.Need(kBodySize * kLineGap * (rows + 2) + kBodySize);
  page.Line(kComparisonText, kBodySize, true);
  FigureTable table(2);
  table.Add("Rate", {std::string(kTotalBillText),
                     "Cents per kWh " + std::string(AVERAGE_OF_BILL_PAID_TEXT)});
  for (std::int16_t rate = allowed.lowest; rate <= allowed.highest; ++rate) {
    // Each rate is billed on a copy that differs in the selected rate alone, so the subject keeps
    // the customer's choice for the "(chosen)" mark.
    BillInputs inputs = subject.inputs;
    inputs.selectedRate = rate;
    const BillResult bill = ComputeBill(rates, inputs, subject.settings);
    // Without energy there is no cost per kWh to give, so the placeholder is shown.
    std::string average = inputs.energyKwh > 0
                              ? Cents(PaidCentsPerKwh(bill.payableTotal, inputs.energyKwh))
                              : std::string(kNoAverageCost);
    const auto index = static_cast<std::size_t>(rate);
    std::string name =
        index < subject.rateNames.size() ? Cp437ToUtf8(subject.rateNames[index]) : "";
    if (rate == subject.inputs.selectedRate) name += " (chosen)";
    table.Add(std::move(name), {"$" + AmountText(bill.payableTotal), std::move(average)});
  }
  table.Show(page);
  page.Rule();
}

}  // namespace

std::string PdfReport(const RateData& rates, const ReportSubject& given, Paper paper) {
  ReportSubject subject = given;
  // Normalised before anything is computed or printed, so the bill, the listed inputs, the
  // comparison and the chart all start from the same values.
  subject.inputs = NormalisedInputs(subject.inputs);
  const BillResult bill = ComputeBill(rates, subject.inputs, subject.settings);
  const double width = paper == Paper::kA4 ? kA4Width : kLetterWidth;
  const double height = paper == Paper::kA4 ? kA4Height : kLetterHeight;

  // Declared before the surface, which holds a pointer to it and may still write while being
  // destroyed, as when a check throws.
  std::string bytes;
  CairoSurface surface(cairo_pdf_surface_create_for_stream(AppendToString, &bytes, width, height));
  const std::string title = std::string(kTitlePrefix) + subject.inputs.customerName;
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  {
    CairoContext cr(cairo_create(surface.get()));
    Typesetter page(cr.get(), width, height);
    Heading(page, rates, subject);
    Inputs(page, subject, bill);
    ItemisedBill(page, rates, subject, bill);
    page.Space();
    Comparison(page, rates, subject);
    // The chart with its heading, under the comparison when at least its
    // smallest height is left there (it takes what is left, up to its own
    // height), else atop the next page.
    const double heading = kBodySize * kLineGap;
    page.Need(heading + kSmallestChartHeight);
    // Need() has left at least 14 + 170 points, so the height is never under 170: with 250 points
    // left the chart gets 236, and from 314 upwards its full 300.
    const double chartHeight = std::min(kChartHeight, page.room() - heading);
    page.Line(kChartText, kBodySize, true);
    const ChartModel chart = ChartOfInputs(rates, subject.inputs, subject.settings,
                                           subject.rateNames, ChartQuantity::kAverageCost);
    // PaintChart() draws from the origin, so the origin is moved to the chart's corner; the
    // restore also undoes the pen settings the chart leaves behind.
    cairo_save(cr.get());
    cairo_translate(cr.get(), page.left(), page.y());
    PaintChart(cr.get(), chart, subject.inputs.customerName, page.right() - page.left(),
               chartHeight);
    cairo_restore(cr.get());
    // cairo keeps the first error in the context and ignores later drawing, so one check here
    // covers all the pages.
    Check(cairo_status(cr.get()));
  }
  // Finishing writes the last page, for which NewPage() is not called, and the end of the
  // document. The status is read after it so that errors in that writing are raised too.
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()));
  return bytes;
}

}  // namespace torve
