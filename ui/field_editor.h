#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/key_codes.h"
#include "state/program.h"

namespace torve {

// Whether a field takes an edited text as its result.
using TextCheck = bool (*)(std::string_view text);

// The one-line text editor: edits text in place at (row, column) within width
// cells, in editRole while editing and normalRole afterwards, and hands back in
// key the KeyCode that ended the edit. Control characters are not text: the
// editor ignores them. A key typed into a full field rings the bell, as it
// takes the last cell. An edit ended with a text that takes refuses rings the
// bell and goes on, the text as typed (Escape brings back the old one).
void EditField(Program& program, std::int16_t row, std::int16_t column, std::string& text,
               std::int16_t width, std::int16_t editRole, std::int16_t normalRole, KeyCode& key,
               TextCheck takes = nullptr);

}  // namespace torve
