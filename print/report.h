#pragma once

#include <cstdint>
#include <string>

#include "state/program.h"

namespace torve {

void PrintReport(Program& program);
void WriteReport(Program& program);
// The report's bytes, as WriteReport sends them to the device or file.
std::string ReportText(Program& program);

// text becomes its first keep characters followed by its characters from
// position resume on (positions keep + 1 to resume - 1 are removed).
void CutSpan(std::string& text, std::int16_t keep, std::int16_t resume);

}  // namespace torve
