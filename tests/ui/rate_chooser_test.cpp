#include "ui/rate_chooser.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::Put;
using testing::TestProgram;

constexpr std::int16_t kRow = 4;
constexpr std::int16_t kColumn = 55;
constexpr char kDot = '.';
constexpr char kGround = '\x07';
constexpr char kHint = '\x17';     // role 1
constexpr char kCurrent = '\x0E';  // role 21
constexpr char kField = '\x1E';    // role 4

// The chooser of worksheet field 3 on a colour screen full of dots; the
// recalculation notes the rate it saw each time it ran.
struct Chooser : TestProgram {
  Chooser(std::int16_t lowest, std::int16_t highest, std::int16_t start, std::string_view keys)
      : TestProgram(keys), rate(start) {
    program.settings.monitorType = 1;
    video.Fill(Cell{static_cast<std::uint8_t>(kDot), static_cast<std::uint8_t>(kGround)});
    ended = Run([&] {
      ChooseRate(program, kRow, kColumn, rate, lowest, highest, program.state.rateNames, key,
                 [this] { recalculated += std::to_string(rate); });
    });
  }

  std::int16_t rate;
  KeyCode key = -1;
  bool ended = false;
  std::string recalculated;
};

struct ChooseCase {
  std::int16_t lowest, highest, start;
  const char* keys;
  std::int16_t chosen;
  KeyCode key;
  const char* recalculated;  // the rate at each run of the recalculation
};

TEST(RateChooser, KeyScripts) {
  const ChooseCase cases[] = {
      // Only Small at 5 kW: nothing moves.
      {1, 1, 1, "{Left}{Right}{Home}{End}{Enter}", 1, KEY_ENTER, "1111"},
      // Small and Medium at 30 kW wrap around.
      {1, 2, 1, "{Right}{Right}{Left}{Enter}", 2, KEY_ENTER, "212"},
      {1, 4, 1, "{Right}{Right}{Left}{End}{Home}{Tab}", 1, KEY_TAB, "23241"},
      // Large and HLF at 10000 kW: h picks HLF and ends, s does nothing.
      {3, 4, 3, "h", 4, KEY_ENTER, ""},
      {3, 4, 3, "s{Enter}", 3, KEY_ENTER, "3"},
      {3, 4, 4, "L", 3, KEY_ENTER, ""},
      // m picks Medium whatever the lowest allowed rate.
      {1, 4, 4, "m", 2, KEY_ENTER, ""},
      {2, 3, 3, "M", 2, KEY_ENTER, ""},
      // Ignored characters still recalculate.
      {1, 2, 1, "x5 {Enter}", 1, KEY_ENTER, "111"},
      // Other extended keys end the choice; Escape keeps the rate last shown.
      {1, 3, 2, "{Up}", 2, KEY_UP, ""},
      {1, 3, 2, "{Down}", 2, KEY_DOWN, ""},
      {1, 4, 4, "{Home}{F2}", 1, KEY_F2, "1"},
      {1, 2, 2, "{Left}{Esc}", 1, KEY_ESCAPE, "1"},
      // A rate outside the range comes in at the other end.
      {3, 4, 1, "{Enter}", 4, KEY_ENTER, ""},
      {1, 2, 4, "{Enter}", 1, KEY_ENTER, ""},
  };
  for (const ChooseCase& c : cases) {
    Chooser s(c.lowest, c.highest, c.start, c.keys);
    const std::string label = std::to_string(c.lowest) + ".." + std::to_string(c.highest) + " " +
                              std::to_string(c.start) + " " + c.keys;
    ASSERT_TRUE(s.ended) << label;
    EXPECT_EQ(s.rate, c.chosen) << label;
    EXPECT_EQ(s.key, c.key) << label;
    EXPECT_EQ(s.recalculated, c.recalculated) << label;
    EXPECT_EQ(s.keyboard.keysLeft(), 0u) << label;
  }
}

TEST(RateChooser, IgnoredCharacterHoldsItsUpperCaseCode) {
  Chooser s(3, 4, 3, "s");
  EXPECT_FALSE(s.ended);
  EXPECT_EQ(s.key, 'S');
  EXPECT_EQ(s.rate, 3);
}

TEST(RateChooser, WaitingShowsTheCurrentRateAndTheHint) {
  Chooser s(1, 2, 1, "{Right}");
  ASSERT_FALSE(s.ended);
  EXPECT_EQ(s.Row(kRow),
            Put(Put(std::string(80, kDot), 56, "Medium "), 63, "    Use \x11 & \x10  "));
  EXPECT_EQ(s.Attributes(kRow), Put(Put(std::string(80, kGround), 56, std::string(7, kCurrent)), 63,
                                    std::string(15, kHint)));
  // Seven blanks under the average cost, in the colours found.
  EXPECT_EQ(s.Row(kRow + 1), Put(std::string(80, kDot), 67, std::string(7, ' ')));
  EXPECT_TRUE(s.console.cursorVisible());
  EXPECT_EQ(s.console.cursorRow(), kRow);
  EXPECT_EQ(s.console.cursorColumn(), 56);
  EXPECT_EQ(s.console.cursorStartLine(), 6);
  EXPECT_EQ(s.console.cursorEndLine(), 7);

  Chooser only(1, 1, 1, "");
  EXPECT_EQ(only.Text(kRow, 56, 22), "Small     Only Choice ");
}

TEST(RateChooser, EndingLeavesTheRateInFieldColoursAndClearsTheHint) {
  Chooser s(3, 4, 3, "h");
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(s.Row(kRow), Put(std::string(80, kDot), 56, "HLF" + std::string(19, ' ')));
  EXPECT_EQ(s.Attributes(kRow), Put(Put(std::string(80, kGround), 56, std::string(7, kField)), 63,
                                    std::string(15, kHint)));
  EXPECT_FALSE(s.console.cursorVisible());
}

}  // namespace
}  // namespace torve
