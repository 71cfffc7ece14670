#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "state/key_codes.h"
#include "state/program.h"

namespace torve {

// Worksheet field 3: steps through the allowed rates lowest..highest, changing
// rate live; recalculate runs after every key that does not end the choice.
void ChooseRate(Program& program, std::int16_t row, std::int16_t column, std::int16_t& rate,
                std::int16_t lowest, std::int16_t highest, const RateNames& names, KeyCode& key,
                const std::function<void()>& recalculate);

}  // namespace torve
