#pragma once

#include <string_view>

#include "platform/video_memory.h"

namespace torve {

// Lays a number's standard decimal text into a picture ("$$########,.## " and
// the like) and writes picture and number straight into video memory from
// (row, column): literal characters in literalAttribute, the numeric field in
// numberAttribute (255 keeps the colours on screen). The cursor does not move.
// A number wider than its field runs on leftwards.
void WriteNumberField(VideoMemory& video, std::string_view numberText, std::string_view picture,
                      int literalAttribute, int numberAttribute, int page, int row, int column);

// Whether WriteNumberField keeps the number within its picture's numeric
// field and the room of blank cells before it.
bool NumberFitsField(std::string_view numberText, std::string_view picture, int room = 0);

// WriteNumberField on page 0 when the number fits (NumberFitsField), laid out
// once for both; false, and nothing written, when it does not.
bool WriteFittingNumberField(VideoMemory& video, std::string_view numberText,
                             std::string_view picture, int literalAttribute, int numberAttribute,
                             int row, int column, int room = 0);

}  // namespace torve
