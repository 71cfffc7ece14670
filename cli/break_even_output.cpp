/*
 * Renders break-even energies and the map of cheapest rates as text, JSON and CSV. RequestMap
 * computes the map once, and MapText, MapJson and MapCsv each draw on the same CheapestMap, where
 * a row is an hours use, a column a demand and a cell one letter. MapLetter ties these letters to
 * the legends, and EntryOf takes them back to a rate and method. MapText and MapJson need the
 * request the map was made from, or the customer's marks and figures disagree.
 */
#include "cli/break_even_output.h"

#include <string_view>

#include "compare/comparison_text.h"
#include "compare/rate_comparison.h"
#include "engine/rate_method.h"
#include "state/constants.h"

namespace torve::cli {

namespace {

constexpr int kMapColumns = 60;
constexpr int kMapRows = 13;
// Counts the row marker and four characters of hours, so an hours use of more than four digits
// would make the padding in MapText wrap.
constexpr std::size_t kHoursLabelWidth = 5;
constexpr char kRowMarker = '>';
constexpr char kColumnMarker = '^';

std::string PairName(const BreakEvenEnergy& breakEven) {
  return RateName(breakEven.firstRate) + "/" + RateName(breakEven.secondRate) + " " +
         std::string(MethodKey({breakEven.firstRate, breakEven.method}));
}

// The choice of a map letter; the legend lists them in RATE_METHODS order.
const RateMethod* EntryOf(char letter) {
  // The pointer is to an element of RATE_METHODS itself, so it outlives the call; a letter that
  // stands for no choice gives null.
  for (const RateMethod& entry : RATE_METHODS) {
    if (MapLetter(entry.rate, entry.method) == letter) return &entry;
  }
  return nullptr;
}

}  // namespace

Json BreakEvenJson(const BreakEvenEnergy& breakEven) {
  Json json;
  json["rates"] = Json::array({breakEven.firstRate, breakEven.secondRate});
  json["method"] = MethodKey({breakEven.firstRate, breakEven.method});
  json["energy_kwh"] = breakEven.energyKwh;
  json["hours_use"] = ShownJson(breakEven.hoursUse, HOURS_USE_DECIMALS);
  json["cheaper_from"] = breakEven.cheaperFrom;
  return json;
}

Json BreakEvensJson(const std::vector<BreakEvenEnergy>& breakEvens) {
  Json list = Json::array();
  for (const BreakEvenEnergy& breakEven : breakEvens) list.push_back(BreakEvenJson(breakEven));
  return list;
}

std::string BreakEvenText(const std::vector<BreakEvenEnergy>& breakEvens) {
  std::string text;
  for (const BreakEvenEnergy& breakEven : breakEvens) {
    text += PairName(breakEven) + ": " + RateName(breakEven.cheaperFrom) + " cheaper from " +
            KwhText(breakEven.energyKwh) + " kWh (" + HoursText(breakEven.hoursUse) + " h)\n";
  }
  return text;
}

CheapestMap RequestMap(const BillRequest& request) {
  return MapCheapestRates(request.family.rates, request.inputs, request.settings, kMapColumns,
                          kMapRows);
}

std::string MapText(const BillRequest& request, const CheapestMap& map) {
  std::string text = "Cheapest rate and method by hours use (rows) and billing demand in kW\n";
  for (std::size_t row = 0; row < map.cells.size(); ++row) {
    std::string label = std::to_string(map.hoursUse[row]);
    // For 720 this inserts 5 - 1 - 3 = 1 space. Marker, four characters and a space then put the
    // first cell at offset 6, the same as the margin used under the map.
    label.insert(0, kHoursLabelWidth - 1 - label.size(), ' ');
    const bool customer = static_cast<int>(row) == map.customerRow;
    text += (customer ? std::string(1, kRowMarker) : std::string(" ")) + label + " " +
            map.cells[row] + "\n";
  }
  const std::string margin(kHoursLabelWidth + 1, ' ');
  // One character per demand column, so the mark falls under the customer's cells; customerColumn
  // must be a valid column, as the index is not checked.
  std::string marker(map.demandsKw.size(), ' ');
  marker[static_cast<std::size_t>(map.customerColumn)] = kColumnMarker;
  text += margin + marker + "\n";
  text += margin + DemandAxisText(map) + "\n";
  for (const RateMethod& entry : RATE_METHODS) {
    text += std::string(1, MapLetter(entry.rate, entry.method)) + " " + RateName(entry.rate);
    if (entry.rate != RATE_HLF) text += " " + std::string(MethodKey(entry));
    text += "\n";
  }
  const BillInputs& inputs = request.inputs;
  // The cast makes this a real division: 1000 kWh at 300 kW is 3.33 hours, not 3. The demand must
  // not be zero.
  text += std::string(1, kRowMarker) + " and " + std::string(1, kColumnMarker) +
          " mark the customer: " + KwhText(inputs.billingDemandKw) + " kW, " +
          HoursText(static_cast<double>(inputs.energyKwh) / inputs.billingDemandKw) +
          " hours use\n";
  return text;
}

// Starts from the request's own JSON, so the reader gets the map together with the bill it belongs
// to.
Json MapJson(const BillRequest& request, const CheapestMap& map) {
  Json json = RequestJson(request);
  Json legend = Json::object();
  for (const RateMethod& entry : RATE_METHODS) {
    legend[std::string(1, MapLetter(entry.rate, entry.method))] = {{"rate", entry.rate},
                                                                   {"method", MethodKey(entry)}};
  }
  json["map"] = {{"demands_kw", map.demandsKw},
                 {"hours_use", map.hoursUse},
                 {"cells", map.cells},
                 {"legend", legend},
                 {"customer_column", map.customerColumn},
                 {"customer_row", map.customerRow}};
  return json;
}

std::string MapCsv(const CheapestMap& map) {
  std::string text = "demand_kw,hours_use,energy_kwh,rate,method\n";
  // Goes from the last row to the first, the reverse of MapText. Testing before the decrement lets
  // the unsigned row reach 0 without wrapping, and an empty map runs no pass.
  for (std::size_t row = map.cells.size(); row-- > 0;) {
    for (std::size_t column = 0; column < map.demandsKw.size(); ++column) {
      const RateMethod* entry = EntryOf(map.cells[row][column]);
      // A cell whose letter is no known choice gets no CSV row, so the row count can be below
      // columns times rows.
      if (entry == nullptr) continue;
      const std::int32_t demand = map.demandsKw[column];
      // Widened before multiplying: 10,000,000 kW for 720 hours is 7,200,000,000 kWh, more than 32
      // bits hold.
      const std::int64_t energy = static_cast<std::int64_t>(demand) * map.hoursUse[row];
      text += std::to_string(demand) + "," + std::to_string(map.hoursUse[row]) + "," +
              std::to_string(energy) + "," + std::to_string(entry->rate) + "," +
              std::string(MethodKey(*entry)) + "\n";
    }
  }
  return text;
}

}  // namespace torve::cli
