/*
 * Tests DrawChoices, which paints a row of choices, and EditChoice, which lets keys move among
 * them until one ends the edit. Each test starts on a screen of dots, so the drawing tests can
 * also tell which cells were left alone. Key scripts go through Run, which gives true when
 * EditChoice returned and false when it still wanted a key after the script was spent; the second
 * case is used to look at the list while it waits.
 */
#include "ui/choice_list.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::Put;
using testing::TestProgram;

// The first caret is the label's cell. The others stand in pairs around the choices, where the
// marks or blanks are drawn. With the list starting at column 42, the pairs fall on columns 43 and
// 48, 52 and 57, 61 and 66.
constexpr const char* kPrinterPorts = "^^LPT1^   ^LPT2^   ^LPT3^";
constexpr const char* kCalcMethods = "^^STANDARD^   ^SHORTCUT^";
constexpr const char* kPrintTo = "^^LPT1^ ^LPT2^ ^LPT3^ ^FILE^";

constexpr char kDot = '.';
constexpr char kNormal = '\x70';  // role 2, colour palette
constexpr char kFocus = '\x0E';   // role 3, colour palette
// Differs from both list attributes, so a cell that still has it was not written.
constexpr char kGround = '\x1E';

// A colour screen full of dots, so that the cells a list leaves alone show.
struct ChoiceScreen : TestProgram {
  explicit ChoiceScreen(std::string_view keys = "") : TestProgram(keys) {
    // Type 1 selects the colour palette, which the attribute constants above are taken from.
    program.settings.monitorType = 1;
    video.Fill(Cell{static_cast<std::uint8_t>(kDot), static_cast<std::uint8_t>(kGround)});
  }
};

TEST(ChoiceList, DrawChoicesMarksTheCurrentChoiceAndLeavesTheGaps) {
  ChoiceScreen s;
  std::int16_t current = 2;
  DrawChoices(s.program, 17, 42, current, kPrinterPorts);
  EXPECT_EQ(current, 2);
  // Column 42 and the gaps at 49 to 51 and 58 to 60 are expected to remain dots.
  std::string text(80, kDot);
  text = Put(text, 43, " LPT1 ");
  // 0x10 and 0x11 are the right and left pointing triangles of code page 437. A hex escape
  // swallows every hex digit after it, so this spelling works before LPT2 but not before a choice
  // that begins with A to F, such as FILE.
  text = Put(text, 52, "\x10LPT2\x11");
  text = Put(text, 61, " LPT3 ");
  std::string attributes(80, kGround);
  for (const int column : {43, 52, 61})
    attributes = Put(attributes, column, std::string(6, kNormal));
  EXPECT_EQ(s.Row(17), text);
  EXPECT_EQ(s.Attributes(17), attributes);
}

TEST(ChoiceList, CurrentValueIsBroughtIntoRange) {
  struct RangeCase {
    std::int16_t given, drawn;
  };
  for (const RangeCase c : {RangeCase{0, 1}, RangeCase{-4, 1}, RangeCase{3, 3}, RangeCase{9, 3}}) {
    ChoiceScreen s;
    std::int16_t current = c.given;
    DrawChoices(s.program, 17, 42, current, kPrinterPorts);
    // The caller's variable itself is corrected, not just the drawing: 9 becomes 3, and 0 and -4
    // become 1.
    EXPECT_EQ(current, c.drawn) << c.given;
    // Each port takes six cells and a gap of three, so the third choice starts at 43 + 18 = 61,
    // with its right mark five columns on.
    const int markColumn = 43 + 9 * (c.drawn - 1);
    EXPECT_EQ(s.video.At(17, markColumn).character, 0x10) << c.given;
    EXPECT_EQ(s.video.At(17, markColumn + 5).character, 0x11) << c.given;
  }
}

// One run of EditChoice: the list, the choice it starts from and the keys typed, then the choice
// and the ending key expected afterwards.
struct ChoiceCase {
  const char* list;
  std::int16_t start;
  const char* keys;
  std::int16_t chosen;
  KeyCode key;
};

// Four times Right from choice 1 goes 2, 3, 1, 2. A start of 7 is first brought to 3, so one Left
// gives 2. Hot letters search from the start of the list, not from the current choice: "l" on the
// third port goes to the first.
TEST(ChoiceList, EditChoiceKeyScripts) {
  const ChoiceCase cases[] = {
      // Left and Right wrap around and do not end the edit.
      {kPrinterPorts, 3, "{Right}{Enter}", 1, KEY_ENTER},
      {kPrinterPorts, 1, "{Left}{Enter}", 3, KEY_ENTER},
      {kPrinterPorts, 1, "{Right}{Right}{Right}{Right}{Tab}", 2, KEY_TAB},
      {kPrinterPorts, 2, "{End}{Enter}", 3, KEY_ENTER},
      {kPrinterPorts, 3, "{Home}{Enter}", 1, KEY_ENTER},
      // Hot letters choose the first choice with that letter and end with Enter.
      {kPrinterPorts, 3, "l", 1, KEY_ENTER},
      {kPrinterPorts, 2, "L", 1, KEY_ENTER},
      {kCalcMethods, 2, "s", 1, KEY_ENTER},
      {kCalcMethods, 2, "S", 1, KEY_ENTER},
      {kPrintTo, 1, "f", 4, KEY_ENTER},
      {"^^COLOR^    ^MONOCHROME^", 1, "m", 2, KEY_ENTER},
      // Other characters are ignored.
      {kPrinterPorts, 2, "2x {#0}{Enter}", 2, KEY_ENTER},
      // Escape keeps the choice moved to.
      {kPrinterPorts, 1, "{Right}{Esc}", 2, KEY_ESCAPE},
      {kPrintTo, 4, "{Left}{Left}{Esc}", 2, KEY_ESCAPE},
      // Any other extended key ends the edit with the choice as it stands.
      {kPrinterPorts, 2, "{Up}", 2, KEY_UP},
      {kPrinterPorts, 2, "{Down}", 2, KEY_DOWN},
      {kPrinterPorts, 2, "{Right}{F1}", 3, KEY_F1},
      {kPrinterPorts, 2, "{Del}", 2, KEY_DELETE},
      // A current value out of range is brought in before the keys.
      {kPrinterPorts, 0, "{Enter}", 1, KEY_ENTER},
      {kPrinterPorts, 7, "{Left}{Enter}", 2, KEY_ENTER},
  };
  for (const ChoiceCase& c : cases) {
    ChoiceScreen s(c.keys);
    std::int16_t current = c.start;
    KeyCode key = -1;
    const std::string label = std::string(c.list) + " " + c.keys;
    // If the script runs out first, the edit never ended and the checks below would look at a
    // half-finished state, so the test stops here.
    ASSERT_TRUE(s.Run([&] { EditChoice(s.program, 13, 42, current, c.list, key); })) << label;
    EXPECT_EQ(current, c.chosen) << label;
    EXPECT_EQ(key, c.key) << label;
    // Proves that the last key was the one that ended the edit; had Right ended it, Enter would be
    // left over.
    EXPECT_EQ(s.keyboard.keysLeft(), 0u) << label;
    // The cursor is hidden again on return, although it shows while the list waits for a key.
    EXPECT_FALSE(s.console.cursorVisible()) << label;
  }
}

TEST(ChoiceList, IgnoredKeyStillSetsTheLastKey) {
  ChoiceScreen s("5");
  std::int16_t current = 1;
  KeyCode key = -1;
  // The ignored character does not end the edit, so EditChoice asks for another key and the script
  // is spent. By then key already holds the '5'.
  EXPECT_FALSE(s.Run([&] { EditChoice(s.program, 17, 42, current, kPrinterPorts, key); }));
  EXPECT_EQ(key, '5');
  EXPECT_EQ(current, 1);
}

TEST(ChoiceList, WaitingShowsTheCurrentChoiceInFocusColoursWithTheCursorOnItsMark) {
  ChoiceScreen s("{Right}");
  std::int16_t current = 1;
  KeyCode key = -1;
  // Running out of keys after Right stops EditChoice at its next wait, which leaves the waiting
  // screen in place for the checks.
  EXPECT_FALSE(s.Run([&] { EditChoice(s.program, 17, 42, current, kPrinterPorts, key); }));
  EXPECT_EQ(current, 2);

  // The gaps are written now, in the normal colours; the label's caret cell is not.
  std::string text(80, kDot);
  text = Put(text, 43, " LPT1    \x10LPT2\x11    LPT3 ");
  std::string attributes(80, kGround);
  attributes = Put(attributes, 43, std::string(24, kNormal));
  // Laid over the normal colours of the whole list, so it has to come second. The six focus cells
  // include both marks.
  attributes = Put(attributes, 52, std::string(6, kFocus));
  EXPECT_EQ(s.Row(17), text);
  EXPECT_EQ(s.Attributes(17), attributes);
  EXPECT_TRUE(s.console.cursorVisible());
  EXPECT_EQ(s.console.cursorRow(), 17);
  EXPECT_EQ(s.console.cursorColumn(), 52);
  EXPECT_EQ(s.console.cursorStartLine(), 6);
  EXPECT_EQ(s.console.cursorEndLine(), 7);
}

// Once the edit has ended, the focus colours are gone and only the marks show the choice. The list
// covers columns 43 to 65, hence 23 cells.
TEST(ChoiceList, FinishedListShowsTheChoiceInNormalColours) {
  ChoiceScreen s("{Right}{Enter}");
  std::int16_t current = 1;
  KeyCode key = -1;
  ASSERT_TRUE(s.Run([&] { EditChoice(s.program, 13, 42, current, kCalcMethods, key); }));
  std::string text(80, kDot);
  text = Put(text, 43, " STANDARD    \x10SHORTCUT\x11");
  std::string attributes(80, kGround);
  attributes = Put(attributes, 43, std::string(23, kNormal));
  EXPECT_EQ(s.Row(13), text);
  EXPECT_EQ(s.Attributes(13), attributes);
}

}  // namespace
}  // namespace torve
