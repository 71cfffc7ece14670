#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "meter/determinant_row.h"
#include "meter/meter_options.h"

namespace torve::meter {

// The format of an input by its first bytes: FORMAT_ESPI for XML, else
// FORMAT_UTILITY_EXPORT when a line begins with TYPE, before the first
// interval, else FORMAT_GENERIC_CSV.
std::string DetectFormat(std::string_view head);

// Reads one input of interval data (name is how messages call it) to the
// determinant rows of its meters: meter by meter in the order they first
// appear, each meter's periods in time order. Streams: memory holds each
// meter's open period and the results of its closed ones, never the
// readings. Raises MeterError naming the input and where in it.
std::vector<DeterminantRow> ReadMeterData(std::istream& in, const std::string& name,
                                          const MeterOptions& options);

}  // namespace torve::meter
