/*
 * Paints a window from full-width strings of cells: top edge and blank body, then the rule, then
 * the shadow. The rule overwrites one of the blank body rows, so it has to come after them.
 */
#include "ui/framed_window.h"

#include <string>

#include "ui/colour_roles.h"

namespace torve {

namespace {

constexpr char kUpperHalfBlock = '\xDF';
constexpr char kSingleRule = '\xC4';

}  // namespace

void DrawWindow(Program& program, std::int16_t left, std::int16_t top, std::int16_t right,
                std::int16_t bottom) {
  // Spans columns left - 1 to right + 1: left 10 and right 20 give 13 cells, columns 9 to 21.
  const int width = right - left + 3;
  // Has to precede the cast, which would turn a negative width into a huge count.
  if (width <= 0) return;
  const auto count = static_cast<std::size_t>(width);

  SetColourRole(program, ROLE_WINDOW_TOP);
  program.console().WriteAt(top - 1, left - 1, std::string(count, kUpperHalfBlock));
  for (int row = top; row <= bottom + 1; ++row) {
    program.console().WriteAt(row, left - 1, std::string(count, ' '));
  }

  SetColourRole(program, ROLE_WINDOW_VALUE);
  program.console().WriteAt(top + 1, left - 1, std::string(count, kSingleRule));

  SetColourRole(program, ROLE_WINDOW_SHADOW);
  for (int row = top; row <= bottom + 1; ++row) {
    program.console().WriteAt(row, left - 2, " ");
  }
  program.console().WriteAt(bottom + 2, left - 2, std::string(count, ' '));
}

}  // namespace torve
