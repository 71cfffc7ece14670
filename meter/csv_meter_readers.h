#pragma once

#include "meter/meter_options.h"
#include "meter/meter_set.h"
#include "meter/text_input.h"

namespace torve::meter {

// The generic layout: a header naming the columns meter, start, end or
// minutes, kwh, and optionally kvarh and received_kwh (any order, any case),
// then one interval a line.
void ReadGenericCsv(LineReader& lines, MeterSet& meters, const MeterOptions& options);

// The utility export: preamble lines (Name, Address, Account Number, ...),
// then TYPE,DATE,START TIME,END TIME,USAGE (kWh),... with local times and an
// inclusive end minute, or IMPORT (kWh) and EXPORT (kWh) for USAGE.
void ReadUtilityExport(LineReader& lines, MeterSet& meters, const MeterOptions& options);

}  // namespace torve::meter
