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
    RoleColours{1, {7, 1}, {15, 0}},  RoleColours{2, {0, 7}, {0, 7}},
    RoleColours{3, {14, 0}, {7, 0}},  RoleColours{4, {14, 1}, {7, 0}},
    RoleColours{10, {0, 7}, {0, 15}}, RoleColours{11, {0, 7}, {0, 15}},
    RoleColours{16, {1, 7}, {0, 15}}, RoleColours{17, {4, 7}, {0, 7}},
    RoleColours{19, {0, 0}, {0, 0}},  RoleColours{21, {14, 0}, {0, 7}},
    RoleColours{23, {14, 0}, {7, 0}}, RoleColours{24, {17, 7}, {16, 7}},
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

void SetColourRole(Program& program, std::int16_t role) {
  const bool colour = program.settings.monitorType == MONITOR_COLOUR;
  program.attributes = colour ? kColourAttributes : kMonochromeAttributes;
  const RoleColours& entry = LookUp(role);
  const ColourPair pair = colour ? entry.colour : entry.monochrome;
  Console& console = program.console();
  console.SetForeground(pair.foreground);
  console.SetBackground(pair.background);
  console.SetBorder(0);
}

}  // namespace torve
