/*
 * Opens a session: it loads the stored defaults, notes the time, draws the title window and leaves
 * the screen blank once the family menu has returned.
 */
#include "options/title_screen.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "options/defaults_file.h"
#include "rates/family_menu.h"
#include "ui/colour_roles.h"
#include "ui/framed_window.h"

namespace torve {

namespace {

constexpr std::string_view kCompanyLine =
    "                    Quillonbrooke Company's                   ";
constexpr std::string_view kVersionLead = "                        Version ";
constexpr std::string_view kProductTitle = "  ZR FAMILY CALCULATOR ";
constexpr std::string_view kTitleNotice = "Estimates a month's bill under the ZR rate family";

constexpr char kHorizontalLine = static_cast<char>(196);
constexpr std::size_t kRuleLength = 62;

}  // namespace

void ShowTitleScreen(Program& program) {
  // Comes first because the stored monitor type decides the palette of all that follows. If
  // reading raises an error, it leaves before anything is drawn.
  ReadDefaults(program);

  SetColourRole(program, ROLE_MAIN_TEXT);
  program.console().Clear();
  program.state.startTime =
      static_cast<std::int32_t>(std::nearbyint(program.clock().SecondsSinceMidnight()));

  DrawWindow(program, 11, 6, 70, 18);
  SetColourRole(program, ROLE_WINDOW_TEXT);
  // 62 characters from column 10 reach column 71, one past the window's 11 to 70 on either side,
  // so the rule meets the frame.
  program.console().WriteAt(11, 10, std::string(kRuleLength, kHorizontalLine));
  SetColourRole(program, ROLE_WINDOW_TEXT);
  program.console().WriteAt(7, 10, kCompanyLine);
  program.console().WriteAt(9, 11, std::string(kVersionLead) + program.state.versionText);
  SetColourRole(program, ROLE_MAIN_TEXT);
  program.console().WriteAt(24, 17, kTitleNotice, false);
  SetColourRole(program, ROLE_WINDOW_EMPHASIS);
  program.console().WriteAt(8, 29, kProductTitle);

  program.console().Locate(15, 47);
  ChooseRateFamily(program);

  SetColourRole(program, ROLE_MAIN_TEXT);
  program.console().Clear();
}

}  // namespace torve
