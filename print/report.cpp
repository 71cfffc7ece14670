/*
 * Builds the bill report as text and sends it, or the PDF document, to a printer port or a file.
 * PrintReport turns the chosen destination into a device name in state.printDevice, shows a wait
 * message, and calls WriteReport, which picks the content by the destination and the route by that
 * name. The text report takes its upper part from the inputs and state, but its bill rows from the
 * screen rows captured when the print menu opened, so that capture must come first.
 */
#include "print/report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "billing/average_cost.h"
#include "billing/panel_writer.h"
#include "billing/report_heading.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "print/pdf_destination.h"
#include "screen/number_text.h"
#include "screen/picture_format.h"
#include "screen/text_utils.h"
#include "state/constants.h"
#include "ui/colour_roles.h"

namespace torve {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = 12;
constexpr std::size_t kRuleLength = 73;

// The two backslashes and the eight blanks between them form a ten-character text field, as in
// BASIC's PRINT USING; the date goes there.
constexpr std::string_view kHeadingPicture =
    "QUILLONBROOKE COMPANY                                          \\        \\";
constexpr std::string_view kAnalysisForText = "ANALYSIS FOR:    ";
constexpr std::string_view kBillingPeriodText = "BILLING PERIOD:  ";
constexpr std::string_view kInputsText = "INPUTS:";
constexpr std::string_view kBillingDemandPicture = "  Billing Demand:      ###,###,### KW ";
constexpr std::string_view kEnergyPicture = "  Energy Used:         ###,###,### KWH";
constexpr std::string_view kExcessReactivePicture = "  Excess Reactive:     ###,###,### RKVA";
// The tax percentage with all its decimals, right-aligned so that its last
// digit stands in column 34.
constexpr std::string_view kTaxRateLabel = "  Tax Rate:";
constexpr std::size_t kTaxRateWidth = 23;
constexpr std::string_view kTaxRateUnit = " %   ";
constexpr std::string_view kHoursInMonthPicture = "  Hours In Month:           ##,### Hours";
constexpr std::string_view kHoursUsePicture = "  Hours Use of Demand:      ##,### Hours Use";
constexpr std::string_view kAverageCostPicture = "  Average Energy Cost:      ####.# Cents/KWH";
constexpr std::string_view kNoAverageCostText = "  Average Energy Cost:         -.- Cents/KWH";

// The bill rows lose screen columns 45, 46 and 65 (positions 43, 44 and then
// 61 of the row as captured from column 3): the first places of the price and
// amount fields.
constexpr std::int16_t kPriceCutKeep = 42;
constexpr std::int16_t kPriceCutResume = 45;
constexpr std::int16_t kAmountCutKeep = 60;
constexpr std::int16_t kAmountCutResume = 62;
constexpr char kScreenRule = static_cast<char>(196);
constexpr char kPrintedRule = '-';

// The blank at the end matters: as the title moves left one column at a time, it wipes out the
// last letter of the title drawn before.
constexpr std::string_view kMenuTitleGlide = "PRINT MENU ";
constexpr std::string_view kPrintKeyText = "F2";
constexpr std::string_view kPleaseWaitText = "PLEASE WAIT";
constexpr int kGlideFirstColumn = 36;
constexpr int kGlideLastColumn = 16;
// 21 steps of this make a glide of about a fifth of a second.
constexpr double kGlideStepSeconds = 0.01;

constexpr std::string_view kPortDevices[] = {"LPT1:", "LPT2:", "LPT3:"};

// Lines of the report, each ended by CR LF; every line that is not empty
// starts with the margin.
class ReportLines {
 public:
  // A zero or negative margin gives an empty prefix; a plain cast would turn a negative one into a
  // huge length.
  explicit ReportLines(std::int16_t leftMargin)
      : margin_(leftMargin > 0 ? static_cast<std::size_t>(leftMargin) : 0, ' ') {}

  void Empty(int count = 1) {
    for (int i = 0; i < count; ++i) text_ += kLineEnd;
  }
  // A control character typed or read into a text prints as a blank: a bell
  // or a form feed must not reach the printer.
  void Line(std::string_view content) {
    text_ += margin_;
    text_ += BlankingControlCharacters(content);
    text_ += kLineEnd;
  }
  // Adds neither margin nor blanking. The form feed needs this, since Line would print it as a
  // blank.
  void Bare(std::string_view content) {
    text_ += content;
    text_ += kLineEnd;
  }
  // Moves the text out, so it must be the last call on the object.
  std::string Take() { return std::move(text_); }

 private:
  std::string margin_;
  std::string text_;
};

// The second cut counts in the row already shortened by two. The first removes positions 43 and
// 44; the second then removes position 61, which was 63 in the captured row and so column 65 on
// the screen. Swapping the cuts would remove the wrong characters.
std::string BillRow(std::string row) {
  CutSpan(row, kPriceCutKeep, kPriceCutResume);
  CutSpan(row, kAmountCutKeep, kAmountCutResume);
  ReplaceCharacter(row, std::string(1, kScreenRule), std::string(1, kPrintedRule));
  return row;
}

// True for an empty text as well.
bool HoldsOnlyBlanks(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// Pads on the left only: 7.25 gets 19 blanks in front to fill the 23 places. A longer number is
// kept whole and pushes the unit to the right.
std::string TaxRateLine(double taxPercent) {
  std::string percent = PlainNumberText(taxPercent);
  if (percent.size() < kTaxRateWidth) percent.insert(0, kTaxRateWidth - percent.size(), ' ');
  return std::string(kTaxRateLabel) + percent + std::string(kTaxRateUnit);
}

// Rounded to one decimal as the report does: whole part of ten times plus a half.
double AverageCostToOneDecimal(double cents) {
  // Halves go up: 7.25 gives 72.5 + 0.5 = 73, so 7.3, while 7.24 gives 72.9, cut to 72, so 7.2.
  return static_cast<double>(std::floor(static_cast<long double>(cents) * 10 + 0.5L) / 10);
}

// Returns 1 to 3 for an exact match, colon included, and 0 for any other name, which WriteReport
// then takes as a file.
int PortOf(std::string_view device) {
  for (int port = 1; port <= 3; ++port) {
    if (device == kPortDevices[port - 1]) return port;
  }
  return 0;
}

}  // namespace

// Keeps the first keep characters and goes on from position resume, counted from 1: "ABCDEF" with
// 2 and 5 gives "ABEF". Values past the end are harmless, so a short row is left short. A resume
// not above keep repeats characters: 4 and 3 give "ABCDCDEF".
void CutSpan(std::string& text, std::int16_t keep, std::int16_t resume) {
  const std::size_t length = text.size();
  const std::size_t head =
      keep > 0 ? std::min<std::size_t>(static_cast<std::size_t>(keep), length) : 0;
  const std::size_t from = resume > 1 ? static_cast<std::size_t>(resume - 1) : 0;
  std::string result = text.substr(0, head);
  if (from < length) result += text.substr(from);
  text = std::move(result);
}

// Lines appear in the order of the calls. Some depend on the rate or on what was entered, so the
// report has no fixed number of lines.
std::string ReportText(Program& program) {
  const BillInputs& inputs = program.inputs;
  const ProgramSettings& settings = program.settings;
  const WorkingState& state = program.state;
  ReportLines report(settings.leftMargin);

  report.Empty(3);
  report.Line(FormatWithPicture(kHeadingPicture, program.clock().TodayText()));
  report.Line(CalculationsHeading(program.rates, inputs.selectedRate, settings.fcrName));
  report.Empty(2);
  report.Line(std::string(kAnalysisForText) + inputs.customerName);
  // A blank service period leaves the line out altogether, without an empty line in its place.
  if (!HoldsOnlyBlanks(state.servicePeriod)) {
    report.Line(std::string(kBillingPeriodText) + state.servicePeriod);
  }
  report.Empty();
  report.Line(std::string(kRuleLength, '_'));
  report.Empty(2);
  report.Line(kInputsText);
  report.Empty();
  report.Line(FormatWithPicture(kBillingDemandPicture, inputs.billingDemandKw));
  report.Line(FormatWithPicture(kEnergyPicture, inputs.energyKwh));
  if (inputs.selectedRate != RATE_SMALL) {
    report.Line(FormatWithPicture(kExcessReactivePicture, inputs.excessReactiveRkva));
  }
  report.Line(TaxRateLine(inputs.taxPercent));
  if (inputs.selectedRate == RATE_HLF) {
    report.Line(FormatWithPicture(kHoursInMonthPicture, inputs.hoursInMonth));
  }
  report.Empty();
  report.Line(FormatWithPicture(kHoursUsePicture, state.hoursUse));
  if (AverageCostShown(program)) {
    report.Line(FormatWithPicture(kAverageCostPicture,
                                  AverageCostToOneDecimal(program.bill.averageCostCents)));
  } else {
    report.Line(kNoAverageCostText);
  }
  report.Empty();
  report.Line(std::string(kRuleLength, '_'));
  report.Empty(2);
  // These rows are the screen's text as captured, not figures worked out again, so they show the
  // bill as it stood when the menu opened.
  for (int row = PANEL_FIRST_ROW; row <= PANEL_LAST_ROW; ++row) {
    report.Line(BillRow(state.capturedRows[static_cast<std::size_t>(row)]));
  }
  // Ends the page on a printer; a report written to a file goes without it.
  if (settings.printDestination != PRINT_TO_FILE) report.Bare(std::string(1, kFormFeed));
  return report.Take();
}

// Needs state.printDevice, which PrintReport sets. The content is complete before the file is
// opened, so a failure while drawing the PDF leaves the file untouched.
void WriteReport(Program& program) {
  const std::string text = program.settings.printDestination == PRINT_TO_PDF ? PdfReportOf(program)
                                                                             : ReportText(program);
  const std::string& device = program.state.printDevice;
  if (const int port = PortOf(device); port != 0) {
    program.printers().Print(port, text);
  } else {
    // The name is typed in code page 437; the file system's names are UTF-8.
    OutputFile file(program.files(), Cp437ToUtf8(device));
    file.Write(text);
    file.Close();
  }
}

void PrintReport(Program& program) {
  const std::int16_t destination = program.settings.printDestination;
  // The port destinations are numbered from 1, hence the minus one for the table.
  program.state.printDevice = IsPrinterPort(destination)
                                  ? std::string(kPortDevices[destination - 1])
                              : destination == PRINT_TO_PDF ? program.settings.pdfFileName
                                                            : program.settings.printFileName;

  Console& console = program.console();
  SetColourRole(program, ROLE_WINDOW_TEXT);
  // Slides the title from column 36 to column 16 on row 12, which makes room for the wait message
  // at column 55.
  for (int column = kGlideFirstColumn; column >= kGlideLastColumn; --column) {
    program.clock().Sleep(kGlideStepSeconds);
    console.Locate(12, column);
    console.Write(kMenuTitleGlide);
  }
  // Writes F2 again in the plain role, so that it stops blinking and the wait message blinks
  // instead.
  SetColourRole(program, ROLE_WINDOW_TEXT);
  console.Locate(20, 26);
  console.Write(kPrintKeyText);
  SetColourRole(program, ROLE_BLINK);
  console.Locate(12, 55);
  console.Write(kPleaseWaitText);
  console.ShowCursor(false);
  // The spooler may take a while: "PLEASE WAIT" must be seen meanwhile.
  program.keyboard().ShowScreen();

  WriteReport(program);
  // Makes the menu loop end once the report is out. If WriteReport throws, this is not reached and
  // the key stays as it was.
  program.state.lastKey = KEY_ESCAPE;
}

}  // namespace torve
