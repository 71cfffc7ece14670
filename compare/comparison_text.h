#pragma once

#include <cstdint>
#include <string>

namespace torve {

// Texts of the rate comparison shared by the worksheet window and the command line.

// Whole kWh grouped by threes: "1,501".
std::string KwhText(std::int32_t kwh);

// Hours use to one decimal: "50.0".
std::string HoursText(double hours);

// Cents as dollars with a dollar sign, grouped: "$1,234.56", "-$0.50".
std::string DollarsText(std::int64_t cents);

}  // namespace torve
