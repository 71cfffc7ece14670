#pragma once

#include <cstdint>
#include <string>

namespace torve {

// Texts of the rate comparison shared by the worksheet window and the command line.

// Whole kWh grouped by threes: "1,501".
std::string KwhText(std::int32_t kwh);

// Hours use to one decimal: "50.0".
std::string HoursText(double hours);

}  // namespace torve
