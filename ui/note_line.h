#pragma once

#include <string_view>

#include "state/program.h"

namespace torve {

// A one-line note over the worksheet frame's bottom row (row 9), centred, that
// goes with the next key: the row is given back as it was and the key acts as
// always. The bill below is not touched.
void ShowNoteUntilNextKey(Program& program, std::string_view text);

// The note of a file just written: the text, then the file's full path.
void ShowFileWrittenNote(Program& program, std::string_view text, std::string_view dosName);

}  // namespace torve
