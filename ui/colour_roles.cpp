#include "ui/colour_roles.h"

#include <array>

#include "state/constants.h"

namespace torve {

namespace {

struct ColourPair {
  int foreground;
  int background;
};

struct RoleColours {
  std::int16_t role;
  ColourPair colour;
  ColourPair monochrome;
};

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
};

// No screen relies on an unlisted role; they still get a visible pair.
constexpr RoleColours kOtherRole{0, {0, 3}, {4, 3}};

constexpr ScreenAttributes kColourAttributes{23, 31, 30};
constexpr ScreenAttributes kMonochromeAttributes{15, 7, 7};

const RoleColours& LookUp(std::int16_t role) {
  for (const RoleColours& entry : kRoleTable) {
    if (entry.role == role) return entry;
  }
  return kOtherRole;
}

}  // namespace

bool DrawsInColour(Program& program) {
  return program.settings.monitorType == MONITOR_COLOUR && !program.keyboard().ColourRefused();
}

void SetColourRole(Program& program, std::int16_t role) {
  const bool colour = DrawsInColour(program);
  program.attributes = colour ? kColourAttributes : kMonochromeAttributes;
  const RoleColours& entry = LookUp(role);
  const ColourPair pair = colour ? entry.colour : entry.monochrome;
  Console& console = program.console();
  console.SetForeground(pair.foreground);
  console.SetBackground(pair.background);
  console.SetBorder(0);
  console.SetMonochrome(!colour);
}

}  // namespace torve
