/*
 * Chooses the reader for one input and runs it. The format comes from the options or from the head
 * of the input, which is looked at without being taken, so the chosen reader still starts at the
 * first byte. That reader fills a MeterSet, whose Finish gives the rows.
 */
#include "meter/meter_reader.h"

#include "meter/csv_meter_readers.h"
#include "meter/espi_reader.h"
#include "meter/meter_error.h"
#include "meter/meter_set.h"
#include "meter/text_input.h"

namespace torve::meter {

std::string DetectFormat(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && head[first] == '<') return FORMAT_ESPI;
  // A utility export's header line comes after its preamble.
  std::size_t at = 0;
  // Only the first 20 lines within the head are searched; a header further down leaves the input
  // as generic CSV.
  for (int line = 0; line < 20 && at < head.size(); ++line) {
    const std::size_t end = head.find('\n', at);
    std::string_view text = head.substr(at, end == std::string_view::npos ? end : end - at);
    if (text.size() >= 5 && (text.substr(0, 5) == "TYPE," || text.substr(0, 5) == "Type,")) {
      return FORMAT_UTILITY_EXPORT;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return FORMAT_GENERIC_CSV;
}

std::vector<DeterminantRow> ReadMeterData(std::istream& in, const std::string& name,
                                          const MeterOptions& options) {
  ChunkedInput input(in, name);
  const std::string format =
      options.inputFormat.empty() ? DetectFormat(input.Head()) : options.inputFormat;
  MeterSet meters(name, options);
  if (format == FORMAT_ESPI) {
    ReadEspi(input, meters, options);
  } else {
    // A format text that is neither of the two named here also ends in the generic CSV reader.
    LineReader lines(input);
    if (format == FORMAT_UTILITY_EXPORT) {
      ReadUtilityExport(lines, meters, options);
    } else {
      ReadGenericCsv(lines, meters, options);
    }
  }
  return meters.Finish();
}

}  // namespace torve::meter
