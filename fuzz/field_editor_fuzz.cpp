// Runs the field editor on random keys, a random starting text and a field of
// width 1 to 30 anywhere on the screen. While editing, the cursor is always a
// visible underline inside the field; the text never grows beyond the width;
// the edit ends with the key that ended it (or when the keys run out). Above
// row 25 nothing outside the field's cells changes and the field shows the
// result in the normal colours.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/key_script.h"
#include "state/key_codes.h"
#include "ui/colour_roles.h"
#include "ui/field_editor.h"

namespace {

using torve::ExtendedKey;
using torve::Key;
using torve::OrdinaryKey;
using torve::fuzzing::Require;

// Caps how long one input can run; bytes left over after 200 keys are not used.
constexpr std::size_t kMostKeys = 200;

constexpr std::array kEditingKeys = {
    ExtendedKey(torve::KEY_HOME),      ExtendedKey(torve::KEY_END),
    ExtendedKey(torve::KEY_LEFT),      ExtendedKey(torve::KEY_RIGHT),
    ExtendedKey(torve::KEY_INSERT),    ExtendedKey(torve::KEY_DELETE),
    OrdinaryKey(torve::KEY_BACKSPACE), OrdinaryKey(torve::KEY_ESCAPE),
};
constexpr std::array kEndingKeys = {
    OrdinaryKey(torve::KEY_ENTER),   OrdinaryKey(torve::KEY_TAB),
    ExtendedKey(torve::KEY_UP),      ExtendedKey(torve::KEY_DOWN),
    ExtendedKey(torve::KEY_F1),      ExtendedKey(torve::KEY_F2),
    ExtendedKey(torve::KEY_F5),      ExtendedKey(torve::KEY_F10),
    ExtendedKey(torve::KEY_CTRL_F4), ExtendedKey(torve::KEY_FIELD_CANCEL),
};

// Takes a kind and a value for each key, so about three keys in eight edit, three are ordinary
// characters, one is a likely ending key and one is an arbitrary extended code. Kind 2 with value
// 13 gives 13 % 8 = 5, the Delete entry. When the input runs out in mid-key, the value is 0.
Key NextKey(FuzzedDataProvider& input) {
  const auto kind = input.ConsumeIntegralInRange<int>(0, 7);
  const auto value = input.ConsumeIntegral<std::uint8_t>();
  switch (kind) {
    case 0:
      return ExtendedKey(value);
    case 1:
    case 2:
    case 3:
      return kEditingKeys[value % kEditingKeys.size()];
    case 4:
      return kEndingKeys[value % kEndingKeys.size()];
    default:
      return OrdinaryKey(value);
  }
}

// Insert and Delete are not listed, so CheckEndingKey does not rule them out as ending keys.
bool MovesInText(const Key& key) {
  return key.extended && (key.code == torve::KEY_HOME || key.code == torve::KEY_LEFT ||
                          key.code == torve::KEY_RIGHT || key.code == torve::KEY_END);
}

// The key that ended an edit is the one last delivered.
void CheckEndingKey(const Key& last, torve::KeyCode key) {
  if (last.extended) {
    Require(!MovesInText(last));
    Require(key == static_cast<torve::KeyCode>(last.code));
  } else if (last.code == torve::KEY_ENTER || last.code == torve::KEY_TAB) {
    // Either result is accepted here, because Enter and Tab may be reported as a plain acceptance
    // or under their own codes.
    Require(key == torve::KEY_ACCEPTED || key == static_cast<torve::KeyCode>(last.code));
  } else {
    // Escape is the one other ordinary key that may end an edit, and it is reported as
    // KEY_FIELD_CANCEL, not under its own code.
    Require(last.code == torve::KEY_ESCAPE && key == torve::KEY_FIELD_CANCEL);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto width = input.ConsumeIntegralInRange<std::int16_t>(1, 30);
  const auto row = input.ConsumeIntegralInRange<std::int16_t>(1, torve::kScreenRows);
  // Keeps the whole field on the row: width 30 allows columns 1 to 51, and 51 + 30 - 1 = 80.
  const auto column =
      input.ConsumeIntegralInRange<std::int16_t>(1, static_cast<std::int16_t>(81 - width));
  const auto editRole = input.ConsumeIntegralInRange<std::int16_t>(0, 31);
  const auto normalRole = input.ConsumeIntegralInRange<std::int16_t>(0, 31);
  const auto monitorType = input.ConsumeIntegralInRange<std::int16_t>(0, 2);
  // May be longer than the field, at most 40 characters against a width of at most 30, so the
  // editor also meets text it has to shorten.
  std::string text = input.ConsumeRandomLengthString(40);
  std::vector<Key> keys;
  while (input.remaining_bytes() > 0 && keys.size() < kMostKeys) keys.push_back(NextKey(input));

  torve::fuzzing::FuzzProgram fuzz;
  torve::Program& program = fuzz.program;
  program.settings.monitorType = monitorType;
  // A fill pattern makes a stray write show up, even one of blanks; the copy taken next is what
  // the cells are compared with at the end.
  fuzz.video.Fill(torve::Cell{0xB1, 0x5A});
  const auto before = fuzz.video;
  std::string script;
  for (const Key& key : keys) script += torve::KeyScriptName(key);
  fuzz.keyboard.Append(script);
  // One notation must give one key, or the delivered count could not be used as an index into keys
  // below.
  Require(fuzz.keyboard.keysLeft() == keys.size());

  const int last = column + width - 1;
  // Must be installed before EditField runs, since the checks happen at each wait for a key. The
  // last cell is the furthest the cursor may stand, even when the text fills the field.
  fuzz.keyboard.OnWait([&](int) {
    const torve::Console& console = fuzz.console;
    Require(console.cursorRow() == row);
    Require(console.cursorColumn() >= column && console.cursorColumn() <= last);
    Require(console.cursorVisible());
    Require(console.cursorStartLine() == 6 && console.cursorEndLine() == 7);
  });

  torve::KeyCode key = -1;
  bool ended = true;
  try {
    torve::EditField(program, row, column, text, width, editRole, normalRole, key);
  } catch (const torve::ScriptExhausted&) {
    // Running out of keys is a normal outcome, and the only one when the key list is empty; key is
    // not looked at then.
    ended = false;
  }
  Require(text.size() <= static_cast<std::size_t>(width));
  if (ended) {
    const int delivered = fuzz.keyboard.keysDelivered();
    // At least one delivered key is needed before delivered - 1 can be an index.
    Require(delivered >= 1 && static_cast<std::size_t>(delivered) <= keys.size());
    CheckEndingKey(keys[static_cast<std::size_t>(delivered - 1)], key);
    Require(!fuzz.console.cursorVisible());
  } else {
    Require(fuzz.keyboard.keysLeft() == 0);
  }

  // Row 25 is left out: a console write that ends there scrolls the screen.
  if (row == torve::kScreenRows) return 0;
  for (int r = 1; r <= torve::kScreenRows; ++r) {
    for (int c = 1; c <= torve::kScreenColumns; ++c) {
      if (r == row && c >= column && c <= last) continue;
      Require(fuzz.video.At(r, c) == before.At(r, c));
    }
  }
  if (ended) {
    // The field must be blank after the text: width 5 and text "AB" must show "AB" and three
    // spaces.
    std::string shown = text;
    shown.resize(static_cast<std::size_t>(width), ' ');
    Require(fuzz.video.RowText(row).substr(static_cast<std::size_t>(column - 1), shown.size()) ==
            shown);
    // Selecting the role again lets the console supply the expected attribute for this monitor
    // type, so no colour table is repeated here.
    torve::SetColourRole(program, normalRole);
    const auto attribute = static_cast<char>(fuzz.console.CurrentAttribute());
    Require(
        fuzz.video.RowAttributes(row).substr(static_cast<std::size_t>(column - 1), shown.size()) ==
        std::string(shown.size(), attribute));
  }
  return 0;
}
