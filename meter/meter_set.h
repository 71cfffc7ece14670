#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "meter/determinant_row.h"
#include "meter/meter_accumulator.h"
#include "meter/meter_options.h"

namespace torve::meter {

// The meters of one input, by name, in the order they first appear.
class MeterSet {
 public:
  MeterSet(std::string input, const MeterOptions& options)
      : input_(std::move(input)), options_(options) {}

  MeterAccumulator* Find(std::string_view name) const;
  // Raises MeterError (usage) when --periods has no read dates for the meter.
  MeterAccumulator& Add(std::string_view name, std::shared_ptr<const TimeZone> zone);
  // Every meter's rows, meter by meter.
  std::vector<DeterminantRow> Finish();

 private:
  std::string input_;
  const MeterOptions& options_;
  std::vector<std::unique_ptr<MeterAccumulator>> meters_;
  std::unordered_map<std::string, MeterAccumulator*> byName_;
};

}  // namespace torve::meter
