#include "billing/average_cost.h"

#include <string_view>

#include "screen/picture_format.h"
#include "state/constants.h"
#include "ui/colour_roles.h"

namespace torve {

namespace {

constexpr int kAverageCostRow = 8;
constexpr int kAverageCostColumn = 65;
constexpr double kLargestShownCents = 9999;
constexpr std::string_view kNoAverageCost = "            ";
constexpr std::string_view kAverageCostTooHigh = " > $100 /kWh";
// "####.# ", the cent sign of code page 437, "/kWh".
constexpr std::string_view kAverageCostPicture = "####.# \x9B/kWh";

}  // namespace

void ShowAverageCost(Program& program) {
  SetColourRole(program, ROLE_MAIN_TEXT);
  Console& console = program.console();
  console.Locate(kAverageCostRow, kAverageCostColumn);
  const double cents = program.bill.averageCostCents;
  if (!AverageCostShown(program)) {
    console.Write(kNoAverageCost);
  } else if (cents > kLargestShownCents) {
    console.Write(kAverageCostTooHigh);
  } else {
    console.Write(FormatWithPicture(kAverageCostPicture, cents));
  }
}

bool AverageCostShown(const Program& program) {
  return !MinimumBillOn(program.state) || program.inputs.selectedRate == RATE_HLF;
}

}  // namespace torve
