#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/video_memory.h"

namespace torve {

// Attribute argument that writes the characters only and keeps the colours on screen.
inline constexpr int KEEP_ATTRIBUTE = 255;

// Writes text straight into video memory from the console's cursor cell, in
// one attribute byte (low byte used), without moving the cursor.
void WriteTextAtCursor(Console& console, std::string_view text, int attribute);

// Copies the characters on screen from (row, column) on into buffer, as many
// as the buffer's length; the length does not change.
void ReadScreenText(const VideoMemory& video, int row, int column, std::string& buffer);

}  // namespace torve
