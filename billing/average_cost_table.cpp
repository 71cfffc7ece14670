#include "billing/average_cost_table.h"

#include <string_view>

#include "engine/bill_engine.h"
#include "platform/dos_files.h"
#include "screen/number_text.h"

namespace torve {

namespace {

constexpr std::string_view kTableFilePrefix = "kw";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kDemandItem = "\"KW=\"";
constexpr std::string_view kColumnHeadings = "\"KWH\",\"BILL\",\"AVECOST\",\"MINBILL?\"";
// Room enough for every line of the largest table.
constexpr std::size_t kTableBytes = 4096;

}  // namespace

std::string AverageCostTableName(std::int32_t billingDemandKw) {
  return std::string(kTableFilePrefix) + PlainNumberText(billingDemandKw);
}

std::string AverageCostTableText(const AverageCostCurve& curve) {
  std::string text;
  text.reserve(kTableBytes);
  text += kDemandItem;
  text += ',';
  text += PlainNumberText(curve.billingDemandKw);
  text += kLineEnd;
  text += kColumnHeadings;
  text += kLineEnd;
  for (const CurvePoint& point : curve.points) {
    text += PlainNumberText(point.energyKwh);
    text += ',';
    text += PlainNumberText(point.totalBill);
    text += ',';
    text += PlainNumberText(point.averageCostCents);
    text += ',';
    text += point.minimumBill ? '1' : '0';
    text += kLineEnd;
  }
  return text;
}

void ExportAverageCostTable(Program& program) {
  // Priced as the worksheet prices it: a demand below the minimum is raised
  // before the file is named. Every bill is computed before the file is
  // touched, so an overflow leaves no table half written.
  const AverageCostCurve curve =
      ComputeAverageCostCurve(program.rates, program.inputs, program.settings);
  OutputFile file(program.files(), AverageCostTableName(curve.billingDemandKw));
  file.Write(AverageCostTableText(curve));
  file.Close();
}

}  // namespace torve
