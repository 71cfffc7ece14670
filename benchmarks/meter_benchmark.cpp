/*
 * Times the reading of interval data into rows, once from CSV and once from a Green Button feed.
 * Each benchmark builds its text a single time, and RunMeter parses it from a new stream in each
 * iteration. Both texts take reading i from the same formula, so they hold equal energies at equal
 * times. The constants below size the texts and also the readings/s counter, so the two must
 * change together.
 */
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "meter/meter_reader.h"

namespace torve::bench {
namespace {

// Ten meters, 31 days and 96 readings a day make 29,760 readings for each pass.
constexpr int kMeters = 10;
constexpr int kDays = 31;
constexpr int kReadingsPerDay = 96;
constexpr std::int64_t kStart = 1767225600;  // 2026-01-01T00:00Z

// The energy of reading i in kWh with three decimals, spread over 20,000 to 34,999 Wh without a
// random source, so that every run parses the same bytes. Reading 1 is 20000 + 7919 = 27919 Wh,
// written "27.919".
std::string Kwh(int i) {
  const int wh = 20000 + (i * 7919) % 15000;
  std::string fraction = std::to_string(wh % 1000);
  // The fraction is padded to three digits: without the zeros 20,038 Wh would be written 20.38
  // instead of 20.038.
  return std::to_string(wh / 1000) + "." + std::string(3 - fraction.size(), '0') + fraction;
}

// A month of 15-minute readings of several meters, meter after meter.
std::string GenericCsv() {
  std::string text = "meter,start,minutes,kwh\n";
  for (int meter = 0; meter < kMeters; ++meter) {
    // The index runs through the whole month: reading 100 falls on day index 1 at minute 60,
    // stamped 2026-01-02T01:00:00Z.
    for (int i = 0; i < kDays * kReadingsPerDay; ++i) {
      const int day = i / kReadingsPerDay;
      const int minute = i % kReadingsPerDay * 15;
      char stamp[32];
      // The month is fixed in the text, so kDays must not go above January's 31.
      std::snprintf(stamp, sizeof stamp, "2026-01-%02dT%02d:%02d:00Z", day + 1, minute / 60,
                    minute % 60);
      text += "Meter " + std::to_string(meter) + "," + stamp + ",15," + Kwh(i) + "\n";
    }
  }
  return text;
}

// The same as a Green Button feed: one IntervalBlock a day.
std::string EspiFeed() {
  std::string text =
      "<?xml version=\"1.0\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\" "
      "xmlns:espi=\"http://naesb.org/espi\">\n<entry><link rel=\"self\" "
      "href=\"/LocalTimeParameters/1\"/><content><espi:LocalTimeParameters><espi:dstEndRule>"
      "FFFFFFFF</espi:dstEndRule><espi:dstOffset>0</espi:dstOffset><espi:dstStartRule>FFFFFFFF"
      "</espi:dstStartRule><espi:tzOffset>0</espi:tzOffset></espi:LocalTimeParameters></content>"
      "</entry>\n";
  for (int meter = 0; meter < kMeters; ++meter) {
    const std::string point = "/UsagePoint/" + std::to_string(meter);
    text += "<entry><link rel=\"self\" href=\"" + point + "\"/><title>Meter " +
            std::to_string(meter) + "</title><content><espi:UsagePoint/></content></entry>\n" +
            "<entry><link rel=\"self\" href=\"" + point +
            "/MeterReading/1\"/><link rel=\"related\" href=\"/ReadingType/1\"/><content>"
            "<espi:MeterReading/></content></entry>\n";
    // The reading type is written once, with the first meter; the meter readings of all the meters
    // link to this same entry.
    if (meter == 0) {
      text +=
          "<entry><link rel=\"self\" href=\"/ReadingType/1\"/><content><espi:ReadingType>"
          "<espi:accumulationBehaviour>4</espi:accumulationBehaviour><espi:flowDirection>1"
          "</espi:flowDirection><espi:intervalLength>900</espi:intervalLength>"
          "<espi:powerOfTenMultiplier>0</espi:powerOfTenMultiplier><espi:uom>72</espi:uom>"
          "</espi:ReadingType></content></entry>\n";
    }
    for (int day = 0; day < kDays; ++day) {
      text += "<entry><link rel=\"self\" href=\"" + point + "/MeterReading/1/IntervalBlock/" +
              std::to_string(day) + "\"/><content><espi:IntervalBlock>\n";
      for (int r = 0; r < kReadingsPerDay; ++r) {
        // Continues the count over the days, as GenericCsv does: day 1, reading 4 is again reading
        // 100.
        const int i = day * kReadingsPerDay + r;
        // Starts are in seconds, 900 for each quarter hour, and the value is the whole number of
        // Wh that Kwh writes as kWh.
        text +=
            "<espi:IntervalReading><espi:timePeriod><espi:duration>900</espi:duration>"
            "<espi:start>" +
            std::to_string(kStart + i * 900) + "</espi:start></espi:timePeriod><espi:value>" +
            std::to_string(20000 + (i * 7919) % 15000) + "</espi:value></espi:IntervalReading>\n";
      }
      text += "</espi:IntervalBlock></content></entry>\n";
    }
  }
  return text + "</feed>\n";
}

void RunMeter(benchmark::State& state, const std::string& input) {
  meter::MeterOptions options;
  // Looked up before the loop, so finding the zone is not timed.
  options.zone = meter::TimeZone::Named("America/New_York");
  std::size_t rows = 0;
  for (auto _ : state) {
    // Parsing uses up the stream, so each iteration needs a new one; copying the text into it is
    // part of the measured time.
    std::istringstream in(input);
    rows = meter::ReadMeterData(in, "bench", options).size();
    benchmark::DoNotOptimize(rows);
  }
  // The readings of all iterations, which kIsRate divides by the elapsed time.
  state.counters["readings/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kMeters * kDays * kReadingsPerDay,
      benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(input.size()) / 1e6,
      benchmark::Counter::kIsRate);
}

// Interval data to determinant rows, one core, parsing included.
void BM_MeterCsv(benchmark::State& state) {
  // Static, because the library may call the function again while it settles the number of
  // iterations; the text is built on the first call only.
  static const std::string input = GenericCsv();
  RunMeter(state, input);
}
BENCHMARK(BM_MeterCsv)->Unit(benchmark::kMillisecond);

void BM_MeterEspi(benchmark::State& state) {
  static const std::string input = EspiFeed();
  RunMeter(state, input);
}
BENCHMARK(BM_MeterEspi)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torve::bench
