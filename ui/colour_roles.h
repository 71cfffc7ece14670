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
// The charts' roles, on the screen (the text chart, on the bill area's
// ground) and in pictures (on white paper).
inline constexpr std::int16_t ROLE_CHART_TEXT = 26;      // axes, ticks, labels, legend names
inline constexpr std::int16_t ROLE_CHART_TITLE = 27;     // the title row
inline constexpr std::int16_t ROLE_CHART_MARKER = 28;    // break-evens, outlines of marks
inline constexpr std::int16_t ROLE_CHART_CUSTOMER = 29;  // the customer's mark (its fill)
inline constexpr std::int16_t ROLE_CHART_GROUND = 30;    // its background under the curves
inline constexpr std::int16_t ROLE_CHART_GRID = 31;      // the pictures' grid lines

// A foreground and a background colour of the PC's sixteen.
struct ColourPair {
  int foreground;
  int background;
};

// A colour of a picture, each part 0 to 1.
struct PictureColour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// Sets the console's colours to the role's pair from the colour palette
// (MONITOR_COLOUR) or the monochrome one, the border to 0, and refreshes the
// three attribute bytes of the direct video writes.
void SetColourRole(Program& program, std::int16_t role);

// A role's pair in the colour palette or the monochrome one, and the
// attribute byte of a cell drawn in it apart from the console.
ColourPair ColourPairOfRole(std::int16_t role, bool colour);
std::uint8_t AttributeOfRole(std::int16_t role, bool colour);

// A role's colour in pictures; black for a role pictures do not use.
PictureColour PictureColourOfRole(std::int16_t role);

// Whether the screens take their colour palette: a colour monitor type, and
// no refusal of colour by the user (NO_COLOR), which gives the monochrome one.
bool DrawsInColour(Program& program);

}  // namespace torve
