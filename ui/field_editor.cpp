/*
 * Edits one line of text in a fixed row of cells, on a working copy of the caller's string. The
 * first key decides what the edit is: it leaves the field, replaces the old text, or opens the old
 * text for editing. After that, keys go through Handle, which changes the copy, and Checked, which
 * can turn down an ending. The Outcome they return tells the loops whether to redraw, wait, start
 * over or finish. The copy reaches the caller's string only in Finish, after an accepted edit.
 */
#include "ui/field_editor.h"

#include <algorithm>

#include "ui/colour_roles.h"

namespace torve {

namespace {

// kRedisplay and kIgnore both keep the edit going, kIgnore without a redraw. kEndEdited hands back
// working_, kEndUnchanged hands back text_, and kRestart drops working_ and begins again at Start.
enum class Outcome { kRedisplay, kIgnore, kEndEdited, kEndUnchanged, kRestart };

// A control character is a command to the terminal, never text of a field.
bool IsControlCharacter(std::uint8_t code) {
  constexpr std::uint8_t kFirstPrintable = 32;
  constexpr std::uint8_t kDelete = 127;
  return code < kFirstPrintable || code == kDelete;
}

// One call of the editor: the field's place and the working values.
class FieldEdit {
 public:
  FieldEdit(Program& program, std::int16_t row, std::int16_t column, std::string& text,
            std::int16_t width, std::int16_t editRole, std::int16_t normalRole, KeyCode& key,
            TextCheck takes)
      : program_(program),
        row_(row),
        column_(column),
        text_(text),
        width_(std::max<std::int16_t>(width, 1)),  // a field has at least its cursor cell
        editRole_(editRole),
        normalRole_(normalRole),
        key_(key),
        takes_(takes) {}

  void Run() {
    Outcome outcome = Outcome::kRestart;
    while (outcome == Outcome::kRestart) {
      Start();
      outcome = FirstKey();
      if (outcome == Outcome::kRedisplay) outcome = Editing();
    }
    Finish(outcome == Outcome::kEndEdited ? working_ : text_);
  }

 private:
  std::size_t Width() const { return static_cast<std::size_t>(width_); }

  void Start() {
    SetColourRole(program_, editRole_);
    key_ = KEY_ACCEPTED;
    position_ = 1;
    working_.clear();
    // The cut is made in the caller's own string, so a text too long for the field comes back
    // shortened even when the edit ends unchanged.
    if (text_.size() > Width()) text_.resize(Width());
    Show(text_);
    // The cursor goes after the text, but a full field has no cell there, so it stays on the last
    // character: with a width of 6, "1234" puts position_ at 5 and "123456" at 6.
    if (text_.size() == Width()) {
      position_ = width_;
    } else if (!text_.empty()) {
      position_ = static_cast<int>(text_.size()) + 1;
    }
  }

  void Show(const std::string& text) {
    std::string cells = text;
    cells.resize(Width(), ' ');
    program_.console().Locate(row_, column_);
    program_.console().Write(cells);
  }

  Key WaitKey() {
    program_.console().ShowUnderlineCursorAt(row_, column_ + position_ - 1);
    return program_.keyboard().WaitKey();
  }

  Outcome FirstKey() {
    Key pressed = WaitKey();
    // Escape, Enter, Tab and Backspace are control characters too, so they are let through by
    // name; the others are dropped here, or the default case below would store them as text.
    while (!pressed.extended && IsControlCharacter(pressed.code) && pressed.code != KEY_ESCAPE &&
           pressed.code != KEY_ENTER && pressed.code != KEY_TAB && pressed.code != KEY_BACKSPACE) {
      pressed = WaitKey();
    }
    key_ = KeyCodeOf(pressed);
    if (pressed.extended) {
      switch (key_) {
        case KEY_HOME:
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_END:
          // The old text is kept and the same key is replayed in editing mode, so Left both opens
          // the text and moves the cursor.
          working_ = text_;
          return Editing(pressed);
        default:
          return Outcome::kEndUnchanged;
      }
    }
    switch (key_) {
      case KEY_ESCAPE:
        key_ = KEY_FIELD_CANCEL;
        return Outcome::kEndUnchanged;
      case KEY_ENTER:
      case KEY_TAB:
        return Outcome::kEndUnchanged;
      case KEY_BACKSPACE:
        working_ = text_;
        return Editing(pressed);
      default:
        // A typed character replaces the whole old text; Redisplay pulls position_ back to 1 when
        // the field is one cell wide.
        working_.assign(1, static_cast<char>(pressed.code));
        position_ = 2;
        Redisplay();
        return Outcome::kRedisplay;
    }
  }

  // The editing mode, entered with the key that switched to it (if any).
  Outcome Editing(Key pending) {
    Outcome outcome = Checked(Handle(pending));
    if (outcome == Outcome::kRedisplay) Redisplay();
    if (outcome != Outcome::kRedisplay && outcome != Outcome::kIgnore) return outcome;
    return Editing();
  }

  Outcome Editing() {
    for (;;) {
      const Outcome outcome = Checked(Handle(WaitKey()));
      if (outcome == Outcome::kRedisplay) {
        Redisplay();
      } else if (outcome != Outcome::kIgnore) {
        return outcome;
      }
    }
  }

  // An edited text the caller does not take rings the bell and stays in edit.
  Outcome Checked(Outcome outcome) {
    // Only an edited ending is put to the check, so a field left unchanged ends even if its text
    // would be refused.
    if (outcome != Outcome::kEndEdited || takes_ == nullptr || takes_(working_)) return outcome;
    program_.speaker().Beep();
    return Outcome::kIgnore;
  }

  Outcome Handle(Key pressed) {
    const int length = static_cast<int>(working_.size());
    if (pressed.extended) {
      key_ = KeyCodeOf(pressed);
      switch (key_) {
        case KEY_INSERT:
          return Outcome::kRedisplay;
        case KEY_DELETE:
          if (length == 1 && position_ == 1) {
            working_.clear();
          } else if (position_ > length) {
            return Outcome::kIgnore;
          } else if (length > 1) {
            working_.erase(static_cast<std::size_t>(position_ - 1), 1);
          }
          return Outcome::kRedisplay;
        case KEY_LEFT:
          if (position_ > 1) --position_;
          return Outcome::kRedisplay;
        case KEY_RIGHT:
          if (position_ < width_ && position_ <= length) ++position_;
          return Outcome::kRedisplay;
        case KEY_END:
          position_ = length + 1;
          return Outcome::kRedisplay;
        case KEY_HOME:
          position_ = 1;
          return Outcome::kRedisplay;
        default:
          return Outcome::kEndEdited;
      }
    }
    switch (pressed.code) {
      case KEY_ESCAPE:
        // The first Escape goes back to the old text and waits for a first key again; a second one
        // then ends the edit with KEY_FIELD_CANCEL.
        return Outcome::kRestart;
      case KEY_ENTER:
      case KEY_TAB:
        key_ = KEY_ACCEPTED;
        return Outcome::kEndEdited;
      case KEY_BACKSPACE:
        if (working_.empty() || position_ == 1) return Outcome::kIgnore;
        working_.erase(static_cast<std::size_t>(std::min(position_ - 1, length) - 1), 1);
        --position_;
        return Outcome::kRedisplay;
      default:
        if (IsControlCharacter(pressed.code)) return Outcome::kIgnore;
        // In a full field the typed key takes the last cell: the bell says a character went.
        if (working_.size() >= Width()) program_.speaker().Beep();
        // In a field of 4 cells holding "ABCD" with the cursor at 2, X makes "AXBCD", which
        // Redisplay cuts to "AXBC"; the cursor moves to 3.
        working_.insert(static_cast<std::size_t>(std::min(position_ - 1, length)), 1,
                        static_cast<char>(pressed.code));
        ++position_;
        return Outcome::kRedisplay;
    }
  }

  // Brings the state back within the field before drawing, as Handle may leave working_ one
  // character too long and position_ one cell too far.
  void Redisplay() {
    position_ = std::min<int>(position_, width_);
    if (working_.size() > Width()) working_.resize(Width());
    SetColourRole(program_, editRole_);
    Show(working_);
  }

  void Finish(const std::string& result) {
    text_ = result;
    SetColourRole(program_, normalRole_);
    program_.console().ShowCursor(false);
    Show(text_);
  }

  Program& program_;
  std::int16_t row_;
  std::int16_t column_;
  std::string& text_;
  std::int16_t width_;
  std::int16_t editRole_;
  std::int16_t normalRole_;
  KeyCode& key_;
  TextCheck takes_;
  std::string working_;
  // Cursor cell counted from 1, so the string index under the cursor is position_ - 1.
  int position_ = 1;
};

}  // namespace

void EditField(Program& program, std::int16_t row, std::int16_t column, std::string& text,
               std::int16_t width, std::int16_t editRole, std::int16_t normalRole, KeyCode& key,
               TextCheck takes) {
  FieldEdit(program, row, column, text, width, editRole, normalRole, key, takes).Run();
}

}  // namespace torve
