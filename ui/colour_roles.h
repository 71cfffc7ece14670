#pragma once

#include <cstdint>

#include "state/program.h"

namespace torve {

// The colour roles: every text is written in one of these, never in a colour
// of its own. The numbers are those the role table keys on.
inline constexpr std::int16_t ROLE_MAIN_TEXT = 1;     // main screen texts and labels, ground
inline constexpr std::int16_t ROLE_WINDOW_VALUE = 2;  // choices, window values, inner rule
inline constexpr std::int16_t ROLE_CHOICE_FOCUS = 3;  // a choice list while it is edited
inline constexpr std::int16_t ROLE_FIELD = 4;         // main frame, worksheet values, key names
inline constexpr std::int16_t ROLE_WINDOW_TEXT = 10;
inline constexpr std::int16_t ROLE_MENU_LINE = 11;        // family menu lines not chosen
inline constexpr std::int16_t ROLE_WINDOW_EMPHASIS = 16;  // headlines, key names, prompts
inline constexpr std::int16_t ROLE_WINDOW_TOP = 17;       // top edge of a framed window
inline constexpr std::int16_t ROLE_WINDOW_SHADOW = 19;
inline constexpr std::int16_t ROLE_EDIT = 21;         // worksheet field being edited, current rate
inline constexpr std::int16_t ROLE_WINDOW_EDIT = 23;  // window field being edited, chosen line
inline constexpr std::int16_t ROLE_BLINK = 24;        // blinking "F2" and "PLEASE WAIT"

// Sets the console's colours to the role's pair from the colour palette
// (MONITOR_COLOUR) or the monochrome one, the border to 0, and refreshes the
// three attribute bytes of the direct video writes.
void SetColourRole(Program& program, std::int16_t role);

// Whether the screens take their colour palette: a colour monitor type, and
// no refusal of colour by the user (NO_COLOR), which gives the monochrome one.
bool DrawsInColour(Program& program);

}  // namespace torve
