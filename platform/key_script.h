#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace torve {

// The short key notation of scripts and tests. Plain characters stand for
// themselves; names in braces stand for other keys:
//   {Enter} {Tab} {Esc} {Bksp} {Space}
//   {F1}..{F10}, {S-F1} Shift, {C-F4} Ctrl, {A-F1} Alt
//   {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}
//   {#123} the ordinary character of code 123 (so {#123} is a brace)
//   {x59}  the extended key of scan code 59
// Names are matched without regard to case. A malformed script throws
// std::invalid_argument.
std::vector<Key> ParseKeyScript(std::string_view script);

// The notation of one key, as ParseKeyScript reads it back.
std::string KeyScriptName(Key key);

}  // namespace torve
