#pragma once

#include <cstdint>
#include <string_view>

#include "state/key_codes.h"
#include "state/program.h"

namespace torve {

// A one-line list of choices marked with "^" in a choice string
// ("^^STANDARD^   ^SHORTCUT^"); current is 1-based and brought into range.
void DrawChoices(Program& program, std::int16_t row, std::int16_t column, std::int16_t& current,
                 std::string_view choiceString);
void EditChoice(Program& program, std::int16_t row, std::int16_t column, std::int16_t& current,
                std::string_view choiceString, KeyCode& lastKey);

}  // namespace torve
