#include "billing/average_cost.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "billing/recalculate.h"
#include "platform/dos_files.h"
#include "platform/runtime_error.h"
#include "screen/number_text.h"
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

constexpr std::string_view kTableFilePrefix = "kw";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kDemandItem = "\"KW=\"";
constexpr std::string_view kColumnHeadings = "\"KWH\",\"BILL\",\"AVECOST\",\"MINBILL?\"";
constexpr std::int32_t kLastHoursUse = 700;
constexpr std::int32_t kHoursUseStep = 10;

// Gives the worksheet its energy back however the export ends.
class EnergyRestorer {
 public:
  explicit EnergyRestorer(BillInputs& inputs) : inputs_(inputs), energyKwh_(inputs.energyKwh) {}
  ~EnergyRestorer() { inputs_.energyKwh = energyKwh_; }
  EnergyRestorer(const EnergyRestorer&) = delete;
  EnergyRestorer& operator=(const EnergyRestorer&) = delete;

 private:
  BillInputs& inputs_;
  std::int32_t energyKwh_;
};

// The energy of a point as a 32-bit product; a demand too large for it is an overflow.
std::int32_t PointEnergy(std::int32_t hoursUse, std::int32_t billingDemandKw) {
  const std::int64_t energy = static_cast<std::int64_t>(hoursUse) * billingDemandKw;
  if (energy > std::numeric_limits<std::int32_t>::max() ||
      energy < std::numeric_limits<std::int32_t>::min()) {
    throw RuntimeError(kErrorOverflow);
  }
  return static_cast<std::int32_t>(energy);
}

// Cents per kWh of the total bill, cut down to two decimals.
double TableAverageCost(double totalBill, std::int32_t energyKwh) {
  if (energyKwh == 0) return 0;
  return static_cast<double>(std::floor(static_cast<long double>(totalBill) / energyKwh * 10000) /
                             100);
}

}  // namespace

void ShowAverageCost(Program& program) {
  SetColourRole(program, ROLE_MAIN_TEXT);
  Console& console = program.console();
  console.Locate(kAverageCostRow, kAverageCostColumn);
  const double cents = program.bill.averageCostCents;
  if (MinimumBillOn(program.state) && program.inputs.selectedRate != RATE_HLF) {
    console.Write(kNoAverageCost);
  } else if (cents > kLargestShownCents) {
    console.Write(kAverageCostTooHigh);
  } else {
    console.Write(FormatWithPicture(kAverageCostPicture, cents));
  }
}

void ExportAverageCostTable(Program& program) {
  BillInputs& inputs = program.inputs;
  EnergyRestorer restorer(inputs);
  // Priced as the worksheet prices it: a demand below the minimum is raised
  // before the file is named and the first line written.
  RecalculateBill(program);

  const std::int32_t demand = inputs.billingDemandKw;
  OutputFile file(program.files(), std::string(kTableFilePrefix) + PlainNumberText(demand));
  file.Write(std::string(kDemandItem) + "," + PlainNumberText(demand) + std::string(kLineEnd));
  file.Write(std::string(kColumnHeadings) + std::string(kLineEnd));
  for (std::int32_t hoursUse = 0; hoursUse <= kLastHoursUse; hoursUse += kHoursUseStep) {
    inputs.energyKwh = PointEnergy(hoursUse, demand);
    RecalculateBill(program);
    const double totalBill = program.bill.totalBill;
    const bool minimumBill = MinimumBillOn(program.state);
    file.Write(PlainNumberText(inputs.energyKwh) + "," + PlainNumberText(totalBill) + "," +
               PlainNumberText(TableAverageCost(totalBill, inputs.energyKwh)) + "," +
               (minimumBill ? "1" : "0") + std::string(kLineEnd));
  }
  file.Close();
}

}  // namespace torve
