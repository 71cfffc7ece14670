/*
 * Gathers one meter's readings into billing periods and turns each into a row with its energy,
 * peak demand and excess reactive power. Add holds every reading back until a later one arrives,
 * so repeats can be compared, and Commit then books it in the open period. Close freezes a period
 * with its peak window, and Finish turns the closed ones into rows. Received and reactive energy
 * from separate channels may come before or after the delivered readings of the same period: it is
 * kept by period key until it can be joined. Finish therefore has to be the last call.
 */
#include "meter/meter_accumulator.h"

#include <cmath>
#include <cstdio>

#include "meter/meter_error.h"

namespace torve::meter {

namespace {

// Further gaps are still counted in row.gaps, but not written out.
constexpr std::size_t kGapsListed = 3;
// The same factor leads from milliwatt-hours to kilowatt-hours and from millivars to kilovars.
constexpr std::int64_t kMilliPerUnit = 1000000;  // milliwatts in a kilowatt
constexpr double kRkvaFieldWidth = 6;

std::string MinutesText(std::int64_t seconds) {
  std::string text = std::to_string(seconds / SECONDS_PER_MINUTE);
  if (seconds % SECONDS_PER_MINUTE != 0) text = std::to_string(seconds) + "-second";
  return text;
}

// Whole units, halves to even as the worksheet's fields round them.
std::int64_t RoundedUnits(std::int64_t milli) {
  const std::int64_t whole = milli / kMilliPerUnit;
  const std::int64_t rest = milli % kMilliPerUnit;
  // An exact half goes to the even neighbour: 1500000 gives 2, and 2500000 gives 2 as well. Values
  // must not be negative; Finalise replaces a negative energy by 0 beforehand.
  const bool up = rest > kMilliPerUnit / 2 || (rest == kMilliPerUnit / 2 && whole % 2 != 0);
  return whole + (up ? 1 : 0);
}

// The excess RKVA as text the worksheet's field takes: two decimals, fewer
// where the field would overflow.
std::string RkvaText(double rkva) {
  for (int decimals = 2; decimals >= 0; --decimals) {
    // Six characters fit: 123.45 stays as it is, while 1234.56 is too long with two decimals and
    // becomes 1234.6.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, rkva);
    if (std::string_view(text).size() <= kRkvaFieldWidth) return text;
  }
  return "999999";
}

std::string PercentText(double percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", percent);
  return text;
}

void Join(std::string& message, const std::string& part) {
  if (!message.empty()) message += "; ";
  message += part;
}

}  // namespace

// plan_ reads *zone_, the member, because the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so zone_ must be declared before plan_.
MeterAccumulator::MeterAccumulator(std::string meter, std::string input,
                                   std::shared_ptr<const TimeZone> zone,
                                   const std::vector<CivilDate>* readDates,
                                   const MeterOptions& options)
    : meter_(std::move(meter)),
      input_(std::move(input)),
      zone_(std::move(zone)),
      plan_(*zone_, readDates),
      options_(options),
      windowSeconds_(options.demandWindowMinutes * SECONDS_PER_MINUTE) {}

// The offset follows the local time, so the two passes through the hour repeated at the end of
// daylight time can be told apart.
std::string MeterAccumulator::LocalText(UtcSeconds instant) const {
  const std::int64_t offset = zone_->OffsetAt(instant);
  return LocalDateTimeText(instant + offset) + OffsetText(offset);
}

// Checks a reading against the one before it and holds it back in pending_. Readings must come in
// time order. One with the same start only marks the held reading as repeated or conflicting; a
// later one releases it to Commit.
void MeterAccumulator::Add(const IntervalReading& reading, const InputPlace& where) {
  if (reading.seconds <= 0) {
    throw DataProblem(where.Text() + ": the interval ends before it starts");
  }
  // The first reading sets the interval length for the whole meter. A window that does not suit it
  // is no error here: energy is still added up, and Finalise refuses the rows. Readings of 600 s
  // fail a window of 900 s, since 300 s are left over.
  if (intervalSeconds_ == 0) {
    intervalSeconds_ = reading.seconds;
    const std::string window =
        std::to_string(options_.demandWindowMinutes) + "-minute demand window";
    if (intervalSeconds_ > windowSeconds_) {
      windowRefusal_ = "the readings are " + MinutesText(intervalSeconds_) +
                       "-minute intervals, coarser than the " + window + " (never interpolated)";
    } else if (windowSeconds_ % intervalSeconds_ != 0) {
      windowRefusal_ = "the " + window + " is not a whole number of the readings' " +
                       MinutesText(intervalSeconds_) + "-minute intervals";
    }
  } else if (reading.seconds != intervalSeconds_) {
    throw DataProblem(where.Text() + ": a " + MinutesText(reading.seconds) +
                      "-minute interval among the meter's " + MinutesText(intervalSeconds_) +
                      "-minute ones (meter " + meter_ + ")");
  }
  if (reading.reactiveMvarh) reactiveChannel_ = true;
  if (pending_) {
    if (reading.start == pending_->start) {
      const bool equal = reading.deliveredMwh == pending_->deliveredMwh &&
                         reading.reactiveMvarh == pending_->reactiveMvarh &&
                         reading.receivedMwh == pending_->receivedMwh;
      if (equal) {
        ++pendingEqual_;
      } else {
        pendingConflict_ = true;
      }
      return;
    }
    // Starts are equal above, so what remains here lies before the held reading or inside it. A
    // start exactly at its end is the normal next interval.
    if (reading.start < pending_->start + pending_->seconds) {
      throw DataProblem(
          where.Text() + ": the interval at " + LocalText(reading.start) +
          (reading.start < pending_->start ? " comes after the one at " : " overlaps the one at ") +
          LocalText(pending_->start) + " (meter " + meter_ +
          "; each meter's intervals must be in time order)");
    }
    Commit(*pending_, pendingEqual_, pendingConflict_);
  }
  pending_ = reading;
  pendingEqual_ = 0;
  pendingConflict_ = false;
}

// Makes the period that holds this instant the open one. Outside the plan's periods it closes what
// is open and leaves open_ empty, which Commit takes as an outside reading.
void MeterAccumulator::MoveTo(UtcSeconds start) {
  if (open_ && start >= open_->period.start && start < open_->period.end) return;
  const std::optional<BillingPeriod> target = plan_.PeriodAt(start);
  if (!target) {
    if (open_) Close();
    return;
  }
  if (open_) {
    // Looked up before Close, which clears open_ and the period in it.
    std::optional<BillingPeriod> next = plan_.After(open_->period);
    Close();
    // The periods between get rows of their own, without readings.
    while (next && next->key < target->key) {
      // A jump from one period to the third after it opens and closes the two between, and Close
      // records each as a single gap over its full length.
      Open(*next);
      Close();
      next = plan_.After(*next);
    }
  }
  Open(*target);
}

void MeterAccumulator::Open(const BillingPeriod& period) {
  open_.emplace();
  open_->period = period;
  // Starting from the period's first instant makes a late first reading show up as a gap.
  open_->expectedNext = period.start;
}

void MeterAccumulator::Gap(UtcSeconds from, UtcSeconds until) {
  DeterminantRow& row = open_->row;
  ++row.gaps;
  if (static_cast<std::size_t>(row.gaps) <= kGapsListed) {
    if (!row.gapList.empty()) row.gapList += ' ';
    row.gapList += LocalText(from) + "/" + LocalText(until);
  }
}

// Keeps the window with the highest average power. Only a strictly higher one replaces it, so the
// earliest of equal peaks stands. 250000 mWh in a 900 s window times 4 is 1000000 mW.
void MeterAccumulator::Candidate(UtcSeconds from, const WindowSums& sums) {
  // Energy over the window as its average power: 3600 / window is a whole number.
  const std::int64_t milliwatts = sums.mwh * (SECONDS_PER_HOUR / windowSeconds_);
  if (milliwatts > open_->bestMilliwatts) {
    open_->bestMilliwatts = milliwatts;
    open_->bestFrom = from;
    open_->best = sums;
  }
}

void MeterAccumulator::FinishBlock() {
  // Close calls this in rolling mode as well, where no block is ever begun.
  if (!open_->inBlock) return;
  Candidate(open_->blockStart, open_->block);
  open_->inBlock = false;
}

// Books one released reading. The tests run from the plan's limits through conflict and sign to
// plausibility, and a reading that fails one adds neither energy nor demand and does not count as
// present.
void MeterAccumulator::Commit(const IntervalReading& reading, std::int64_t equalDuplicates,
                              bool conflicting) {
  MoveTo(reading.start);
  if (!open_ || reading.start < open_->period.start) {
    ++outside_;
    return;
  }
  OpenPeriod& open = *open_;
  DeterminantRow& row = open.row;
  row.duplicatesEqual += equalDuplicates;
  if (reading.start > open.expectedNext) Gap(open.expectedNext, reading.start);
  // Moved on before the tests below, so a dropped reading lowers the coverage but is not reported
  // as a gap.
  open.expectedNext = reading.start + reading.seconds;
  if (conflicting) {
    ++row.duplicatesConflicting;
    return;
  }
  if (reading.deliveredMwh < 0 || (reading.receivedMwh && *reading.receivedMwh < 0)) {
    ++row.negativeReadings;
    return;
  }
  // The average power over the interval: 250000 mWh in 900 s is 1 kW.
  const double kw = static_cast<double>(reading.deliveredMwh) * SECONDS_PER_HOUR /
                    static_cast<double>(reading.seconds) / kMilliPerUnit;
  if (kw > options_.mostPlausibleKw) {
    ++row.implausibleReadings;
    return;
  }
  ++row.intervalsPresent;
  row.deliveredMwh += reading.deliveredMwh;
  if (reading.receivedMwh) open.inStepReceived += *reading.receivedMwh;
  // The energy is already booked; only the demand is left out when the window cannot be formed.
  if (!windowRefusal_.empty()) return;

  const WindowSums one{reading.deliveredMwh, reading.reactiveMvarh.value_or(0),
                       reading.reactiveMvarh ? 1 : 0};
  if (options_.rolling) {
    open.ring.push_back({reading.start, reading.deliveredMwh, reading.reactiveMvarh});
    open.ringSums.mwh += one.mwh;
    open.ringSums.mvarh += one.mvarh;
    open.ringSums.reactiveReadings += one.reactiveReadings;
    // The window ends with this reading. With a 3600 s window, a 900 s reading at 3600 gives 900,
    // so the starts 900, 1800, 2700 and 3600 remain.
    const UtcSeconds from = reading.start + reading.seconds - windowSeconds_;
    // The ring cannot run empty: the reading just added starts at or after from, because an
    // interval longer than the window has been turned away above.
    while (open.ring.front().start < from) {
      const WindowEntry& old = open.ring.front();
      open.ringSums.mwh -= old.mwh;
      open.ringSums.mvarh -= old.mvarh.value_or(0);
      open.ringSums.reactiveReadings -= old.mvarh ? 1 : 0;
      open.ring.pop_front();
    }
    // A window reaching back before the period's start is not measured; each period begins with an
    // empty ring.
    if (from >= open.period.start) Candidate(from, open.ringSums);
    return;
  }
  // Clock-aligned blocks of local time.
  const std::int64_t offset = zone_->OffsetAt(reading.start);
  // The remainder is taken in local time but subtracted from the UTC instant. With an offset of
  // 19800 s and hourly blocks, a start at 1800 is exactly 06:00 local, so the block begins at
  // 1800.
  const UtcSeconds blockStart = reading.start - FloorMod(reading.start + offset, windowSeconds_);
  // A 15-minute reading at 12:05 runs past the block that ends at 12:15. The flag makes Finalise
  // refuse the meter's rows.
  if (reading.start + reading.seconds > blockStart + windowSeconds_) misaligned_ = true;
  if (!open.inBlock || blockStart != open.blockStart) {
    FinishBlock();
    open.inBlock = true;
    open.blockStart = blockStart;
    open.block = {};
  }
  open.block.mwh += one.mwh;
  open.block.mvarh += one.mvarh;
  open.block.reactiveReadings += one.reactiveReadings;
}

// The last block is finished first, since it may hold the peak. Then the time left over becomes a
// gap, and the results move to closed_ before open_ is cleared.
void MeterAccumulator::Close() {
  OpenPeriod& open = *open_;
  FinishBlock();
  if (open.expectedNext < open.period.end) Gap(open.expectedNext, open.period.end);
  ClosedPeriod closed;
  closed.period = open.period;
  closed.row = std::move(open.row);
  closed.row.receivedMwh = open.inStepReceived;
  if (open.bestMilliwatts >= 0) {
    closed.hasPeak = true;
    closed.peakFrom = open.bestFrom;
    closed.peak = open.best;
    closed.row.peakMilliwatts = open.bestMilliwatts;
  }
  // Reactive readings that came before the peak was known have waited under this period's key.
  const auto late = lateReactive_.find(closed.period.key);
  if (late != lateReactive_.end()) {
    for (const auto& [start, mvarh] : late->second) AddToPeak(closed, start, mvarh);
    lateReactive_.erase(late);
  }
  closed_.emplace(closed.period.key, std::move(closed));
  open_.reset();
}

// The window includes its start and excludes its end. Readings outside it are ignored, as reactive
// energy matters only at the time of peak demand.
void MeterAccumulator::AddToPeak(ClosedPeriod& closed, UtcSeconds start, std::int64_t mvarh) const {
  if (!closed.hasPeak || start < closed.peakFrom || start >= closed.peakFrom + windowSeconds_) {
    return;
  }
  closed.peak.mvarh += mvarh;
  ++closed.peak.reactiveReadings;
}

// A reading for a closed period can be matched to the peak at once; for one that is open or not
// yet reached it waits for Close.
void MeterAccumulator::AddReactive(UtcSeconds start, std::int64_t mvarh) {
  reactiveChannel_ = true;
  const std::optional<BillingPeriod> period = plan_.PeriodAt(start);
  if (!period) return;
  const auto closed = closed_.find(period->key);
  if (closed != closed_.end()) {
    AddToPeak(closed->second, start, mvarh);
  } else {
    lateReactive_[period->key].emplace_back(start, mvarh);
  }
}

void MeterAccumulator::AddReceived(UtcSeconds start, std::int64_t mwh) {
  const std::optional<BillingPeriod> period = plan_.PeriodAt(start);
  // Only a total per period is needed, so the order against the delivered readings does not
  // matter. Finalise adds it.
  if (period) lateReceived_[period->key] += mwh;
}

// Runs once per period, from Finish, when all channels are in. Reasons for refusal are joined into
// one message, so the reader sees them together.
void MeterAccumulator::Finalise(ClosedPeriod& closed) {
  DeterminantRow& row = closed.row;
  const BillingPeriod& period = closed.period;
  row.meter = meter_;
  row.input = input_;
  row.period = period.label;
  row.periodStart = LocalText(period.start);
  row.periodEnd = LocalText(period.end);
  row.hours = (period.end - period.start + SECONDS_PER_HOUR / 2) / SECONDS_PER_HOUR;
  row.intervalMinutes = static_cast<int>(intervalSeconds_ / SECONDS_PER_MINUTE);
  // intervalSeconds_ is not zero here: a period is opened only for a committed reading, and Add
  // sets the length from the first one.
  row.intervalsExpected = (period.end - period.start) / intervalSeconds_;
  row.outsideReadings = outside_;
  row.demandWindow =
      std::to_string(options_.demandWindowMinutes) + (options_.rolling ? " rolling" : " block");
  const auto received = lateReceived_.find(period.key);
  if (received != lateReceived_.end()) row.receivedMwh += received->second;
  row.net = options_.net;

  std::string refusal;
  if (!windowRefusal_.empty()) Join(refusal, windowRefusal_);
  if (misaligned_ && windowRefusal_.empty()) {
    Join(refusal, "the readings' intervals straddle the " +
                      std::to_string(options_.demandWindowMinutes) +
                      "-minute clock blocks (use --rolling, or a window they fit)");
  }
  const double needed = options_.minCoveragePercent * static_cast<double>(row.intervalsExpected);
  // Reaching the minimum exactly is enough: 95 % of 2880 intervals needs 2736, and 2735 is
  // refused.
  if (static_cast<double>(row.intervalsPresent) * 100 < needed) {
    Join(refusal, "coverage " + row.CoverageText() + " % is below the minimum " +
                      PercentText(options_.minCoveragePercent) +
                      " %: " + std::to_string(row.intervalsExpected - row.intervalsPresent) +
                      " of " + std::to_string(row.intervalsExpected) + " intervals not usable");
  }
  const std::int64_t energyMwh =
      options_.net ? row.deliveredMwh - row.receivedMwh : row.deliveredMwh;
  if (energyMwh < 0) Join(refusal, "the net energy is negative (more received than delivered)");

  // A check that can refuse the row has to stand above this point, or the peak's time would be
  // filled in for a refused row.
  if (closed.hasPeak && refusal.empty()) {
    row.peakStart = LocalText(closed.peakFrom);
    row.peakMillivar = closed.peak.mvarh * (SECONDS_PER_HOUR / windowSeconds_);
  }
  row.rkva = "0";
  if (!reactiveChannel_) {
    row.rkvaBasis = "no reactive channel";
  } else if (!options_.pfAllowance) {
    row.rkvaBasis = "no --pf-allowance";
  } else if (closed.peak.reactiveReadings == 0) {
    row.rkvaBasis = "no reactive readings in the peak window";
  } else {
    const double pf = *options_.pfAllowance;
    const double kw = static_cast<double>(row.peakMilliwatts) / kMilliPerUnit;
    const double kvar = static_cast<double>(row.peakMillivar) / kMilliPerUnit;
    // The second term is the reactive power that goes with kw at the allowed power factor. At 0.9,
    // 100 kW allow 48.43 kvar, so 60 kvar leave an excess of 11.57. Below the allowance the result
    // is 0.
    const double excess = std::max(0.0, kvar - kw * std::sqrt(1 - pf * pf) / pf);
    row.rkva = RkvaText(excess);
    char basis[64];
    std::snprintf(basis, sizeof basis, "excess over power factor %.2f", pf);
    row.rkvaBasis = basis;
    const std::int64_t expected = windowSeconds_ / intervalSeconds_;
    // The excess is still given when some reactive readings of the window are missing, and the
    // basis says how many.
    if (closed.peak.reactiveReadings < expected) {
      row.rkvaBasis += "; " + std::to_string(expected - closed.peak.reactiveReadings) + " of " +
                       std::to_string(expected) + " reactive readings missing in the peak window";
    }
  }
  row.demandKw = RoundedUnits(row.peakMilliwatts);
  row.energyKwh = energyMwh < 0 ? 0 : RoundedUnits(energyMwh);
  row.refused = !refusal.empty();
  row.message = refusal;
}

void MeterAccumulator::Finish(std::vector<DeterminantRow>& rows) {
  if (pending_) {
    // The last reading has no successor to release it, so it is booked here. It may open a period,
    // which is why closing comes after.
    Commit(*pending_, pendingEqual_, pendingConflict_);
    pending_.reset();
  }
  if (open_) Close();
  for (auto& [key, closed] : closed_) {
    Finalise(closed);
    rows.push_back(std::move(closed.row));
  }
  closed_.clear();
}

}  // namespace torve::meter
