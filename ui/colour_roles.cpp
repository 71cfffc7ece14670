/*
 * Turns a colour role into actual colours, for the text console and for pictures. SetColourRole
 * decides between colour and monochrome, looks the role up and sets the console, whose colours
 * then stay in force for later writes until the next call. Callers therefore set the role before
 * they write. Picture colours come from a separate table and do not depend on the monitor.
 */
#include "ui/colour_roles.h"

#include <array>

#include "platform/console.h"
#include "state/constants.h"

namespace torve {

namespace {

struct RoleColours {
  std::int16_t role;
  ColourPair colour;
  ColourPair monochrome;
};

// Each row holds the role, then foreground and background for colour, then the same pair for
// monochrome. ROLE_EDIT is thus {14, 0} in colour and {0, 7} in monochrome.
constexpr std::array kRoleTable = {
    RoleColours{ROLE_MAIN_TEXT, {7, 1}, {15, 0}},
    RoleColours{ROLE_WINDOW_VALUE, {0, 7}, {0, 7}},
    RoleColours{ROLE_CHOICE_FOCUS, {14, 0}, {7, 0}},
    RoleColours{ROLE_FIELD, {14, 1}, {7, 0}},
    RoleColours{ROLE_WINDOW_TEXT, {0, 7}, {0, 15}},
    RoleColours{ROLE_MENU_LINE, {0, 7}, {0, 15}},
    RoleColours{ROLE_WINDOW_EMPHASIS, {1, 7}, {0, 15}},
    RoleColours{ROLE_WINDOW_TOP, {4, 7}, {0, 7}},
    RoleColours{ROLE_WINDOW_SHADOW, {0, 0}, {0, 0}},
    RoleColours{ROLE_EDIT, {14, 0}, {0, 7}},
    RoleColours{ROLE_WINDOW_EDIT, {14, 0}, {7, 0}},
    RoleColours{ROLE_BLINK, {17, 7}, {16, 7}},
    RoleColours{ROLE_CHART_TEXT, {7, 1}, {7, 0}},
    RoleColours{ROLE_CHART_TITLE, {14, 1}, {15, 0}},
    RoleColours{ROLE_CHART_MARKER, {15, 1}, {15, 0}},
    RoleColours{ROLE_CHART_CUSTOMER, {13, 1}, {15, 0}},
    RoleColours{ROLE_CHART_GROUND, {7, 1}, {7, 0}},
    RoleColours{ROLE_CHART_GRID, {7, 1}, {7, 0}},
};

struct RolePicture {
  std::int16_t role;
  PictureColour colour;
};

// Black texts and marks on white paper, the grid faint behind the curves.
constexpr std::array kRolePictures = {
    RolePicture{ROLE_CHART_TEXT, {0, 0, 0}},   RolePicture{ROLE_CHART_TITLE, {0, 0, 0}},
    RolePicture{ROLE_CHART_MARKER, {0, 0, 0}}, RolePicture{ROLE_CHART_CUSTOMER, {1, 1, 1}},
    RolePicture{ROLE_CHART_GROUND, {1, 1, 1}}, RolePicture{ROLE_CHART_GRID, {0.85, 0.85, 0.85}},
};

// No screen relies on an unlisted role; they still get a visible pair.
constexpr RoleColours kOtherRole{0, {0, 3}, {4, 3}};

// These depend only on the colour mode, not on the role: SetColourRole stores one of the two sets
// in program.attributes at each call.
constexpr ScreenAttributes kColourAttributes{23, 31, 30};
constexpr ScreenAttributes kMonochromeAttributes{15, 7, 7};

// The first match wins, so a second row for the same role would have no effect. The reference
// stays valid because it points into constants that live as long as the program.
const RoleColours& LookUp(std::int16_t role) {
  for (const RoleColours& entry : kRoleTable) {
    if (entry.role == role) return entry;
  }
  return kOtherRole;
}

}  // namespace

ColourPair ColourPairOfRole(std::int16_t role, bool colour) {
  const RoleColours& entry = LookUp(role);
  return colour ? entry.colour : entry.monochrome;
}

std::uint8_t AttributeOfRole(std::int16_t role, bool colour) {
  const ColourPair pair = ColourPairOfRole(role, colour);
  return AttributeOf(pair.foreground, pair.background);
}

PictureColour PictureColourOfRole(std::int16_t role) {
  for (const RolePicture& entry : kRolePictures) {
    if (entry.role == role) return entry.colour;
  }
  // A role without a picture colour gets a value-initialised one, not the visible fallback pair
  // that LookUp gives.
  return {};
}

// Both conditions must hold, so a refusal reported by the keyboard overrides a colour monitor in
// the settings.
bool DrawsInColour(Program& program) {
  return program.settings.monitorType == MONITOR_COLOUR && !program.keyboard().ColourRefused();
}

void SetColourRole(Program& program, std::int16_t role) {
  // The mode is worked out anew at each call, so a changed monitor setting takes effect with the
  // next role set, while cells already written are not repainted here.
  const bool colour = DrawsInColour(program);
  program.attributes = colour ? kColourAttributes : kMonochromeAttributes;
  const ColourPair pair = ColourPairOfRole(role, colour);
  Console& console = program.console();
  console.SetForeground(pair.foreground);
  console.SetBackground(pair.background);
  console.SetBorder(0);
  console.SetMonochrome(!colour);
}

}  // namespace torve
