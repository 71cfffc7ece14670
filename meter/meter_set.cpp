/*
 * Holds one input's accumulators: the vector owns them and sets the row order, the map finds them
 * by name. Each is allocated on its own, so the map's pointers and the references from Add hold
 * while the vector grows.
 */
#include "meter/meter_set.h"

#include "meter/meter_error.h"

namespace torve::meter {

MeterAccumulator* MeterSet::Find(std::string_view name) const {
  const auto found = byName_.find(std::string(name));
  return found == byName_.end() ? nullptr : found->second;
}

// Call only after Find gave nullptr: a second Add of a name would make another accumulator that
// the map does not point to.
MeterAccumulator& MeterSet::Add(std::string_view name, std::shared_ptr<const TimeZone> zone) {
  const std::vector<CivilDate>* readDates = nullptr;
  if (options_.cycles) {
    const auto own = options_.cycles->byMeter.find(std::string(name));
    if (own != options_.cycles->byMeter.end()) {
      readDates = &own->second;
    } else if (!options_.cycles->everyMeter.empty()) {
      readDates = &options_.cycles->everyMeter;
    } else {
      throw UsageProblem("the periods file has no read dates for meter " + std::string(name));
    }
  }
  meters_.push_back(std::make_unique<MeterAccumulator>(std::string(name), input_, std::move(zone),
                                                       readDates, options_));
  byName_.emplace(std::string(name), meters_.back().get());
  return *meters_.back();
}

std::vector<DeterminantRow> MeterSet::Finish() {
  std::vector<DeterminantRow> rows;
  for (const std::unique_ptr<MeterAccumulator>& meter : meters_) meter->Finish(rows);
  return rows;
}

}  // namespace torve::meter
