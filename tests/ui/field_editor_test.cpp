#include "ui/field_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_program.h"
#include "ui/colour_roles.h"

namespace torve {
namespace {

using testing::Padded;
using testing::TestProgram;

constexpr std::int16_t kRow = 5;
constexpr std::int16_t kColumn = 56;

// One edit of a worksheet-style field, noting where the cursor stood at each wait.
struct Edit : TestProgram {
  Edit(std::string start, std::int16_t width, std::string_view keys) : text(std::move(start)) {
    Keys(keys);
    keyboard.OnWait([this](int) { waitPosition = console.cursorColumn() - kColumn + 1; });
    ended =
        Run([&] { EditField(program, kRow, kColumn, text, width, ROLE_EDIT, ROLE_FIELD, key); });
  }

  std::string text;
  KeyCode key = -1;
  bool ended = false;
  int waitPosition = 0;
};

struct EditCase {
  const char* start;
  std::int16_t width;
  const char* keys;
  const char* text;
  KeyCode key;
  int cursor;  // position in the field at the last wait
};

TEST(FieldEditor, KeyScripts) {
  const EditCase cases[] = {
      // The first ordinary key replaces the old text.
      {"123", 6, "4{Enter}", "4", KEY_ACCEPTED, 2},
      {"123", 6, "4{Tab}", "4", KEY_ACCEPTED, 2},
      {"0", 6, "ab{Enter}", "ab", KEY_ACCEPTED, 3},
      {"", 6, "7{Enter}", "7", KEY_ACCEPTED, 2},
      // Ending before any change keeps the text and hands back the key itself.
      {"123", 6, "{Enter}", "123", KEY_ENTER, 4},
      {"123", 6, "{Tab}", "123", KEY_TAB, 4},
      {"123", 6, "{Up}", "123", KEY_UP, 4},
      {"123", 6, "{Del}", "123", KEY_DELETE, 4},
      {"123", 6, "{Ins}", "123", KEY_INSERT, 4},
      {"123", 6, "{F2}", "123", KEY_F2, 4},
      {"123", 6, "{Esc}", "123", KEY_FIELD_CANCEL, 4},
      // Backspace and the cursor keys switch to editing the old text.
      {"123", 6, "{Bksp}{Enter}", "12", KEY_ACCEPTED, 3},
      {"123", 6, "{Left}9{Enter}", "1293", KEY_ACCEPTED, 4},
      {"123", 6, "{Home}{Enter}", "123", KEY_ACCEPTED, 1},
      {"123", 6, "{Home}{Del}{Enter}", "23", KEY_ACCEPTED, 1},
      {"123", 6, "{Home}{Bksp}{Enter}", "123", KEY_ACCEPTED, 1},
      {"", 6, "{Bksp}{Enter}", "", KEY_ACCEPTED, 1},
      {"123", 6, "{Right}{Ins}x{Enter}", "123x", KEY_ACCEPTED, 5},
      // A control character is no text: Ctrl+A, Ctrl+Z and DEL do nothing.
      {"123", 6, "{End}{#1}{Enter}", "123", KEY_ACCEPTED, 4},
      {"123", 6, "{#26}{#127}4{#26}{Enter}", "4", KEY_ACCEPTED, 2},
      {"123", 6, "{#26}{Enter}", "123", KEY_ENTER, 4},
      // Other keys end an edit in progress and keep the new text.
      {"123", 6, "5{Up}", "5", KEY_UP, 2},
      {"123", 6, "5{Down}", "5", KEY_DOWN, 2},
      {"123", 6, "5{F2}", "5", KEY_F2, 2},
      {"123", 6, "{End}{PgDn}", "123", 81, 4},
      // Escape while editing starts again; a second Escape cancels.
      {"123", 6, "5{Esc}{Esc}", "123", KEY_FIELD_CANCEL, 4},
      {"123", 6, "{Home}9{Esc}{Enter}", "123", KEY_ENTER, 4},
      {"123", 6, "5{Esc}8{Enter}", "8", KEY_ACCEPTED, 2},
      // A full field keeps its cursor on the last cell.
      {"123456", 6, "{Enter}", "123456", KEY_ENTER, 6},
      {"123456", 6, "{Bksp}{Enter}", "12346", KEY_ACCEPTED, 5},
      {"123456", 6, "{Bksp}7{Enter}", "123476", KEY_ACCEPTED, 6},
      {"123456", 6, "{End}7{Enter}", "123457", KEY_ACCEPTED, 6},
      {"12345", 6, "{End}67{Enter}", "123457", KEY_ACCEPTED, 6},
      {"", 6, "1234567{Enter}", "123457", KEY_ACCEPTED, 6},
      // Delete: a lone character at the cursor, never after the end.
      {"123", 6, "5{Home}{Del}{Enter}", "", KEY_ACCEPTED, 1},
      {"123", 6, "{End}{Del}{Enter}", "123", KEY_ACCEPTED, 4},
      {"123", 6, "{Left}{Left}{Del}{Del}{Enter}", "1", KEY_ACCEPTED, 2},
      // Right stops at the end of the text and at the width.
      {"123", 6, "{Home}{Right}{Right}{Right}{Right}{Right}{Enter}", "123", KEY_ACCEPTED, 4},
      {"123456", 6, "{Home}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}", "123456",
       KEY_ACCEPTED, 6},
      {"123", 6, "{Left}{Left}{Left}{Left}{Enter}", "123", KEY_ACCEPTED, 1},
      // A text longer than the field is cut for good, even when cancelled.
      {"12345678", 6, "{Esc}", "123456", KEY_FIELD_CANCEL, 6},
      {"Acme Industrial Supply Co", 21, "{Enter}", "Acme Industrial Suppl", KEY_ENTER, 21},
  };
  for (const EditCase& c : cases) {
    Edit e(c.start, c.width, c.keys);
    const std::string label = std::string("\"") + c.start + "\" " + c.keys;
    ASSERT_TRUE(e.ended) << label;
    EXPECT_EQ(e.text, c.text) << label;
    EXPECT_EQ(e.key, c.key) << label;
    EXPECT_EQ(e.waitPosition, c.cursor) << label;
    EXPECT_EQ(e.keyboard.keysLeft(), 0u) << label;
    EXPECT_EQ(e.Row(kRow), Padded(std::string(kColumn - 1, ' ') + c.text, 80)) << label;
  }
}

int Beeps(const TestProgram& t) {
  int beeps = 0;
  for (const auto& sound : t.speaker.sounds) beeps += sound.beep ? 1 : 0;
  return beeps;
}

// A key that takes the last cell of a full field drops a character: the bell
// says so, once for each such key, and never for a key that fits.
TEST(FieldEditor, AKeyTypedIntoAFullFieldRingsTheBell) {
  const struct {
    const char* start;
    const char* keys;
    const char* text;
    int beeps;
  } cases[] = {
      {"", "123456{Enter}", "123456", 0},
      {"", "1234567{Enter}", "123457", 1},
      {"12345", "{End}67{Enter}", "123457", 1},
      {"123456", "{Home}9{Enter}", "912345", 1},
      {"123456", "{Bksp}7{Enter}", "123476", 0},
      {"123456", "9{Enter}", "9", 0},  // the first key replaces the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.keys);
    Edit e(c.start, 6, c.keys);
    ASSERT_TRUE(e.ended);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(Beeps(e), c.beeps);
  }
}

// A text the caller does not take rings the bell and stays in edit, as typed;
// Escape brings back the old text.
TEST(FieldEditor, ATextTheFieldDoesNotTakeStaysInEdit) {
  const auto noCommas = [](std::string_view text) { return text.find(',') == text.npos; };
  const struct {
    const char* keys;
    bool ended;
    const char* shown;
    const char* text;
    int beeps;
  } cases[] = {
      {"5,0{Enter}", false, "5,0     ", "", 1},
      {"5,0{Enter}{F2}{Up}", false, "5,0     ", "", 3},
      {"5,0{Enter}{Bksp}{Bksp}{Enter}", true, "5       ", "5", 1},
      {"5,0{Enter}{Esc}{Enter}", true, "77      ", "77", 1},
      {"5,0{Enter}{Esc}{Esc}", true, "77      ", "77", 1},
      {"{End},{Up}", false, "77,     ", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    TestProgram t(c.keys);
    std::string text = "77";
    KeyCode key = -1;
    const bool ended = t.Run([&] {
      EditField(t.program, kRow, kColumn, text, 8, ROLE_EDIT, ROLE_FIELD, key, noCommas);
    });
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(t.Text(kRow, kColumn, 8), c.shown);
    if (ended) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_EQ(t.Attributes(kRow)[kColumn - 1], '\x70') << "still in the edit colours";
    }
    EXPECT_EQ(Beeps(t), c.beeps);
  }
}

TEST(FieldEditor, EditColoursWhileEditingNormalColoursAfter) {
  const std::string before(kColumn - 1, '\x07');
  const std::string after(80 - kColumn - 5, '\x07');
  for (const std::int16_t monitorType : {1, 2}) {
    const char editing = monitorType == 1 ? '\x0E' : '\x70';  // role 21
    const char normal = monitorType == 1 ? '\x1E' : '\x07';   // role 4
    TestProgram t("9");
    t.program.settings.monitorType = monitorType;
    std::string text = "123";
    KeyCode key = -1;
    const auto edit = [&] {
      EditField(t.program, kRow, kColumn, text, 6, ROLE_EDIT, ROLE_FIELD, key);
    };

    ASSERT_FALSE(t.Run(edit));
    EXPECT_EQ(t.Text(kRow, kColumn, 6), "9     ");
    EXPECT_EQ(t.Attributes(kRow), before + std::string(6, editing) + after) << monitorType;
    EXPECT_EQ(t.console.cursorRow(), kRow);
    EXPECT_EQ(t.console.cursorColumn(), kColumn + 1);
    EXPECT_TRUE(t.console.cursorVisible());
    EXPECT_EQ(t.console.cursorStartLine(), 6);
    EXPECT_EQ(t.console.cursorEndLine(), 7);

    t.Keys("{Enter}");
    ASSERT_TRUE(t.Run(edit));
    EXPECT_EQ(text, "123");
    EXPECT_EQ(t.Attributes(kRow), before + std::string(6, normal) + after) << monitorType;
    EXPECT_FALSE(t.console.cursorVisible());
  }
}

TEST(FieldEditor, EscapeDuringEditingShowsTheOldTextAndWaitsAgain) {
  Edit e("123", 6, "5{Esc}");
  EXPECT_FALSE(e.ended);
  EXPECT_EQ(e.Text(kRow, kColumn, 6), "123   ");
  EXPECT_EQ(e.key, KEY_ACCEPTED);
  EXPECT_EQ(e.waitPosition, 4);
  EXPECT_TRUE(e.console.cursorVisible());
}

TEST(FieldEditor, KeyHoldsTheFirstCharacterUntilTheEditEnds) {
  Edit e("123", 6, "56");
  EXPECT_FALSE(e.ended);
  EXPECT_EQ(e.key, '5');
  EXPECT_EQ(e.Text(kRow, kColumn, 6), "56    ");
}

}  // namespace
}  // namespace torve
