#pragma once

#include "meter/meter_options.h"
#include "meter/meter_set.h"
#include "meter/text_input.h"

namespace torve::meter {

// A Green Button (ESPI) Atom feed, parsed as it streams in (libexpat). Each
// UsagePoint is a meter, named by its entry's title; its MeterReadings are
// channels by their ReadingType (uom 72 Wh or 38 W delivered or received by
// flowDirection, 73 VArh or 63 VAr reactive); its LocalTimeParameters give
// the local time unless --tz does. A MeterReading's ReadingType and its
// UsagePoint's LocalTimeParameters must come before its IntervalBlocks.
void ReadEspi(ChunkedInput& input, MeterSet& meters, const MeterOptions& options);

}  // namespace torve::meter
