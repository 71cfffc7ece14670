#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meter/billing_periods.h"
#include "meter/determinant_row.h"
#include "meter/meter_error.h"
#include "meter/meter_options.h"
#include "meter/time_zone.h"

namespace torve::meter {

// One interval reading of a meter: delivered energy, and the reactive and
// received energy of the same interval where the input has them.
struct IntervalReading {
  UtcSeconds start = 0;
  std::int64_t seconds = 0;
  std::int64_t deliveredMwh = 0;  // milliwatt-hours
  std::optional<std::int64_t> reactiveMvarh;
  std::optional<std::int64_t> receivedMwh;
};

// What a MeterAccumulator keeps of its periods (at namespace scope, so that
// std::optional of them is complete where the class is).
namespace accumulation {

struct WindowEntry {
  UtcSeconds start;
  std::int64_t mwh;
  std::optional<std::int64_t> mvarh;
};
// A demand window's sums: energy, and the reactive energy and its count.
struct WindowSums {
  std::int64_t mwh = 0;
  std::int64_t mvarh = 0;
  std::int64_t reactiveReadings = 0;
};
struct OpenPeriod {
  BillingPeriod period;
  DeterminantRow row;
  UtcSeconds expectedNext = 0;
  std::int64_t bestMilliwatts = -1;
  UtcSeconds bestFrom = 0;
  WindowSums best;
  UtcSeconds blockStart = 0;
  bool inBlock = false;
  WindowSums block;
  std::deque<WindowEntry> ring;
  WindowSums ringSums;
  std::int64_t inStepReceived = 0;
};
struct ClosedPeriod {
  BillingPeriod period;
  DeterminantRow row;
  bool hasPeak = false;
  UtcSeconds peakFrom = 0;
  WindowSums peak;  // mvarh and reactiveReadings as read so far
};

}  // namespace accumulation

// Turns one meter's readings, in time order, into its determinant rows. Its
// memory holds the period being read and the results of the closed ones,
// never the readings. Raises MeterError (data) for readings out of order,
// overlapping, or of a changing length.
class MeterAccumulator {
 public:
  MeterAccumulator(std::string meter, std::string input, std::shared_ptr<const TimeZone> zone,
                   const std::vector<CivilDate>* readDates, const MeterOptions& options);
  MeterAccumulator(const MeterAccumulator&) = delete;
  MeterAccumulator& operator=(const MeterAccumulator&) = delete;

  // where: how a message names the reading ("data.csv line 12").
  void Add(const IntervalReading& reading, const InputPlace& where);
  // A reactive or received channel read on its own (ESPI), in any order
  // against the delivered one.
  void AddReactive(UtcSeconds start, std::int64_t mvarh);
  void AddReceived(UtcSeconds start, std::int64_t mwh);
  // The rows of every period, in time order.
  void Finish(std::vector<DeterminantRow>& rows);

 private:
  using WindowEntry = accumulation::WindowEntry;
  using WindowSums = accumulation::WindowSums;
  using OpenPeriod = accumulation::OpenPeriod;
  using ClosedPeriod = accumulation::ClosedPeriod;

  void Commit(const IntervalReading& reading, std::int64_t equalDuplicates, bool conflicting);
  void MoveTo(UtcSeconds start);
  void Open(const BillingPeriod& period);
  void Close();
  void Gap(UtcSeconds from, UtcSeconds until);
  void Candidate(UtcSeconds from, const WindowSums& sums);
  void FinishBlock();
  void AddToPeak(ClosedPeriod& closed, UtcSeconds start, std::int64_t mvarh) const;
  void Finalise(ClosedPeriod& closed);
  std::string LocalText(UtcSeconds instant) const;

  std::string meter_;
  std::string input_;
  std::shared_ptr<const TimeZone> zone_;
  PeriodPlan plan_;
  const MeterOptions& options_;
  std::int64_t windowSeconds_;
  std::int64_t intervalSeconds_ = 0;
  std::string windowRefusal_;
  bool misaligned_ = false;
  bool reactiveChannel_ = false;

  std::optional<IntervalReading> pending_;
  std::int64_t pendingEqual_ = 0;
  bool pendingConflict_ = false;

  std::optional<OpenPeriod> open_;
  std::map<std::int64_t, ClosedPeriod> closed_;
  std::map<std::int64_t, std::vector<std::pair<UtcSeconds, std::int64_t>>> lateReactive_;
  std::map<std::int64_t, std::int64_t> lateReceived_;
  std::int64_t outside_ = 0;
};

}  // namespace torve::meter
