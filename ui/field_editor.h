#pragma once

#include <cstdint>
#include <string>

#include "state/key_codes.h"
#include "state/program.h"

namespace torve {

// The one-line text editor: edits text in place at (row, column) within width
// cells, in editRole while editing and normalRole afterwards, and hands back in
// key the KeyCode that ended the edit.
void EditField(Program& program, std::int16_t row, std::int16_t column, std::string& text,
               std::int16_t width, std::int16_t editRole, std::int16_t normalRole, KeyCode& key);

}  // namespace torve
