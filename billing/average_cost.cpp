/*
 * Formats the average cost, decides whether it is shown and writes it on the worksheet.
 * ShowAverageCost reads the cents from program.bill, so the bill must be computed first.
 */
#include "billing/average_cost.h"

#include <string>
#include <string_view>

#include "engine/bill_arithmetic.h"
#include "screen/picture_format.h"
#include "state/constants.h"
#include "ui/colour_roles.h"
#include "ui/worksheet_layout.h"

namespace torve {

namespace {

// The picture has four places before the point: 9999 is still formatted, 9999.5 becomes the "too
// high" text.
constexpr double kLargestShownCents = 9999;
// As wide as the other texts, so writing it wipes an earlier value from the screen.
constexpr std::string_view kNoAverageCost = "            ";
constexpr std::string_view kAverageCostTooHigh = " > $100 /kWh";
// "####.# ", the cent sign of code page 437, "/kWh".
constexpr std::string_view kAverageCostPicture = "####.# \x9B/kWh";

}  // namespace

std::string AverageCostText(double cents, bool shown) {
  if (!shown) return std::string(kNoAverageCost);
  if (cents > kLargestShownCents) return std::string(kAverageCostTooHigh);
  return FormatWithPicture(kAverageCostPicture, cents);
}

void ShowAverageCost(Program& program) {
  SetColourRole(program, ROLE_MAIN_TEXT);
  Console& console = program.console();
  console.Locate(AVERAGE_COST_ROW, AVERAGE_COST_COLUMN);
  console.Write(AverageCostText(program.bill.averageCostCents, AverageCostShown(program)));
}

bool AverageCostShown(const Program& program) {
  return AverageCostShownFor(MinimumBillOn(program.state), program.inputs.selectedRate == RATE_HLF);
}

}  // namespace torve
