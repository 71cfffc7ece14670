// Reads arbitrary bytes as interval meter data in each format: the reader
// either gives rows or refuses with a MeterError, and a row's figures hold
// together (present never above expected, coverage at most 100 %).
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "meter/meter_error.h"
#include "meter/meter_reader.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const torve::meter::TimeZone zone = torve::meter::TimeZone::Named("America/New_York");
  torve::meter::MeterOptions options;
  const char* formats[] = {torve::meter::FORMAT_ESPI, torve::meter::FORMAT_GENERIC_CSV,
                           torve::meter::FORMAT_UTILITY_EXPORT, ""};
  options.inputFormat = formats[data[0] % 4];
  options.rolling = (data[0] & 4) != 0;
  options.demandWindowMinutes = (data[0] & 8) != 0 ? 5 : 15;
  options.pfAllowance = 0.9;
  if ((data[0] & 16) != 0) options.zone = zone;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::istringstream in(text);
  try {
    for (const torve::meter::DeterminantRow& row :
         torve::meter::ReadMeterData(in, "fuzz", options)) {
      Require(row.intervalsPresent <= row.intervalsExpected);
      Require(row.intervalsPresent >= 0 && row.hours >= 0);
      Require(row.CoverageText().size() <= 6);
    }
  } catch (const torve::meter::MeterError&) {
  }
  return 0;
}
