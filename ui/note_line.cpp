/*
 * Lays a message over one screen row and leaves its removal to a callback registered with the
 * keyboard, so the caller need not clean up.
 */
#include "ui/note_line.h"

#include <string>
#include <vector>

#include "platform/video_memory.h"
#include "ui/colour_roles.h"

namespace torve {

namespace {

constexpr int kNoteRow = 9;
// Columns 3 to 78, inside the frame's corners.
constexpr int kNoteFirstColumn = 3;
constexpr std::size_t kNoteWidth = 76;
constexpr std::string_view kCutMark = "...";

// Printable ASCII as it is, anything else (a path's UTF-8 bytes) as "?".
std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  return shown;
}

}  // namespace

void ShowNoteUntilNextKey(Program& program, std::string_view text) {
  std::string note = " " + Shown(text) + " ";
  // The padding blanks count towards the 76 cells. A longer note becomes a blank, the "..." and
  // its last 72 characters, closing blank included: 1 + 3 + 72 = 76.
  if (note.size() > kNoteWidth) {
    // The end of a long path says most: keep it.
    note =
        " " + std::string(kCutMark) + note.substr(note.size() - (kNoteWidth - 1 - kCutMark.size()));
  }
  VideoMemory& video = program.video();
  // Has to be filled before the note is written; attributes are kept too, so the colours come back
  // with the characters.
  std::vector<Cell> saved;
  for (int column = 1; column <= kScreenColumns; ++column) {
    saved.push_back(video.At(kNoteRow, column));
  }
  SetColourRole(program, ROLE_FIELD);
  // A 12-character note starts at 3 + (76 - 12) / 2 = 35.
  const int column = kNoteFirstColumn + static_cast<int>((kNoteWidth - note.size()) / 2);
  program.console().WriteAt(kNoteRow, column, note);
  // The callback owns the saved cells but holds program by reference, so program must outlive it.
  program.keyboard().BeforeNextKey([&program, saved = std::move(saved)] {
    VideoMemory& screen = program.video();
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = saved[static_cast<std::size_t>(column - 1)];
      screen.Put(VideoMemory::Offset(kNoteRow, column), cell.character, cell.attribute);
    }
  });
}

void ShowFileWrittenNote(Program& program, std::string_view text, std::string_view dosName) {
  ShowNoteUntilNextKey(program, std::string(text) + program.files().FullPath(dosName));
}

}  // namespace torve
