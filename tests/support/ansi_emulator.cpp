/*
 * Turns a stream of terminal output into a grid of styled cells. Feed takes the bytes one by one
 * and hands control bytes to Control, finished CSI sequences to Csi and finished characters to
 * Put, which writes them in the style held by pen_. An unfinished sequence or character waits in
 * pending_ between calls, so output may be fed in pieces cut anywhere. Positions count from 0
 * inside the class and from 1 in At and in the sequences. changed_ runs parallel to cells_ until
 * TakeChangedCells counts and clears it.
 */
#include "tests/support/ansi_emulator.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace torve::testing {

// changed_ takes its size from cells_, so cells_ has to stay declared before it in the class.
AnsiEmulator::AnsiEmulator(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows * columns)),
      changed_(cells_.size(), false) {}

const AnsiEmulator::Cell& AnsiEmulator::At(int row, int column) const {
  // The index is checked against the whole grid only, so the column must lie within 1 to columns_:
  // with 80 columns, row 1 column 81 means index 80, the first cell of row 2.
  return cells_.at(static_cast<std::size_t>((row - 1) * columns_ + column - 1));
}

int AnsiEmulator::TakeChangedCells() {
  const int count = static_cast<int>(std::count(changed_.begin(), changed_.end(), true));
  std::fill(changed_.begin(), changed_.end(), false);
  return count;
}

void AnsiEmulator::Put(const std::string& text) {
  // The wrap left over from a character in the last column is made only now that another one
  // arrives, so filling the bottom right cell does not scroll by itself.
  if (wrapPending_) {
    column_ = 0;
    if (row_ + 1 < rows_) {
      ++row_;
    } else {
      // Scrolled: everything moves up a row.
      std::rotate(cells_.begin(), cells_.begin() + columns_, cells_.end());
      // The rotation carried the old top row to the bottom, where it has to be blanked.
      std::fill(cells_.end() - columns_, cells_.end(), Cell{});
      // Each cell may show something else after a scroll, so the whole screen counts as changed.
      std::fill(changed_.begin(), changed_.end(), true);
    }
    wrapPending_ = false;
  }
  Cell cell = pen_;
  cell.text = text;
  cell.lineDrawing = shiftOut_ ? g1LineDrawing_ : g0LineDrawing_;
  const std::size_t index = static_cast<std::size_t>(row_ * columns_ + column_);
  cells_[index] = cell;
  // Marked even when the cell already held the same content, so the count measures what was
  // written, not what looks different.
  changed_[index] = true;
  if (column_ + 1 < columns_) {
    ++column_;
  } else {
    wrapPending_ = true;
  }
}

void AnsiEmulator::Clear(int from, int to) {
  for (int i = from; i < to; ++i) {
    Cell blank;
    // An erased cell takes the pen's background but none of its other styles.
    blank.background = pen_.background;
    cells_[static_cast<std::size_t>(i)] = blank;
    changed_[static_cast<std::size_t>(i)] = true;
  }
}

void AnsiEmulator::Control(unsigned char byte) {
  switch (byte) {
    case '\r':
      column_ = 0;
      wrapPending_ = false;
      break;
    case '\n':
      if (row_ + 1 < rows_) ++row_;
      wrapPending_ = false;
      break;
    case '\b':
      if (column_ > 0 && !wrapPending_) --column_;
      wrapPending_ = false;
      break;
    case 0x0E:
      shiftOut_ = true;
      break;
    case 0x0F:
      shiftOut_ = false;
      break;
    case '\a':
    default:
      break;
  }
}

void AnsiEmulator::Sgr(const std::vector<int>& numbers) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    if (n == 0) {
      pen_ = Cell{};
    } else if (n == 1) {
      pen_.bold = true;
    } else if (n == 4) {
      pen_.underline = true;
    } else if (n == 5) {
      pen_.blink = true;
    } else if (n == 7) {
      pen_.reverse = true;
    } else if (n == 22) {
      pen_.bold = false;
    } else if (n == 24) {
      pen_.underline = false;
    } else if (n == 25) {
      pen_.blink = false;
    } else if (n == 27) {
      pen_.reverse = false;
    } else if (n >= 30 && n <= 37) {
      pen_.foreground = n - 30;
    } else if (n == 39) {
      pen_.foreground = -1;
    } else if (n >= 40 && n <= 47) {
      pen_.background = n - 40;
    } else if (n == 49) {
      pen_.background = -1;
    } else if (n >= 90 && n <= 97) {
      // The bright colours follow the eight plain ones: 94 becomes 12.
      pen_.foreground = n - 90 + 8;
    } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
      (n == 38 ? pen_.foreground : pen_.background) = numbers[i + 2];
      // Steps over the two numbers just used. In 38;5;12 the 5 would otherwise be read again as
      // blink, and the 12 would throw.
      i += 2;
    } else {
      // Throwing makes a test fail at the unknown code instead of comparing a screen drawn without
      // it.
      throw std::runtime_error("unexpected SGR " + std::to_string(n));
    }
  }
}

void AnsiEmulator::Csi(std::string_view parameters, char final) {
  const bool isPrivate = !parameters.empty() && (parameters[0] == '?' || parameters[0] == '>');
  std::vector<int> numbers;
  std::string field;
  for (const char c : isPrivate ? parameters.substr(1) : parameters) {
    if (c == ';') {
      numbers.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no semicolon after it. It is pushed even when empty, so numbers has at
  // least one entry, and a bare ESC [ m reaches Sgr as a single 0, a reset.
  numbers.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
  if (isPrivate) {
    // Cursor visibility is the one private setting that is kept; the others end here without
    // effect.
    if (numbers[0] == 25) cursorVisible_ = final == 'h';
    return;
  }
  // A motion or position that is missing or 0 counts as 1. Erase and SGR read numbers directly,
  // because 0 has its own meaning there.
  const int first = std::max(numbers[0], 1);
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::clamp(first, 1, rows_) - 1;
      column_ = std::clamp(numbers.size() > 1 ? std::max(numbers[1], 1) : 1, 1, columns_) - 1;
      break;
    case 'A':
      row_ = std::max(row_ - first, 0);
      break;
    case 'B':
      row_ = std::min(row_ + first, rows_ - 1);
      break;
    case 'C':
      column_ = std::min(column_ + first, columns_ - 1);
      break;
    case 'D':
      column_ = std::max(column_ - first, 0);
      break;
    case 'J':
      if (numbers[0] == 2) {
        Clear(0, rows_ * columns_);
      } else if (numbers[0] == 0) {
        Clear(row_ * columns_ + column_, rows_ * columns_);
      }
      break;
    case 'm':
      Sgr(numbers);
      break;
    case 'h':
    case 'l':
    case 't':
    case 'q':
      break;  // modes, window reports, cursor style
    default:
      throw std::runtime_error(std::string("unexpected CSI final ") + final);
  }
  wrapPending_ = false;
}

void AnsiEmulator::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (!pending_.empty() && pending_[0] == '\x1b') {
      pending_ += c;
      if (pending_.size() == 2) {
        // These three need at least one more byte; with any other second byte the sequence is
        // complete and is dropped.
        if (c == '[' || c == '(' || c == ')') continue;
        pending_.clear();  // ESC = , ESC > and the like
        continue;
      }
      if (pending_[1] == '(' || pending_[1] == ')') {
        (pending_[1] == '(' ? g0LineDrawing_ : g1LineDrawing_) = c == '0';
        pending_.clear();
        continue;
      }
      if (byte >= 0x40 && byte <= 0x7E) {
        // Cuts off ESC, the bracket and the final byte: ESC [ 1;31 m is 7 bytes long and leaves
        // the 4 of "1;31". The view points into pending_, which may be cleared only after the
        // call.
        Csi(std::string_view(pending_).substr(2, pending_.size() - 3), c);
        pending_.clear();
      }
      continue;
    }
    if (byte == 0x1B) {
      pending_ = c;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      Control(byte);
      continue;
    }
    if (byte >= 0x80 && byte < 0xC0 && !pending_.empty()) {
      pending_ += c;
    } else if (byte >= 0xC0) {
      pending_ = c;
    } else {
      // A plain ASCII byte drops a character that was left incomplete.
      pending_.clear();
      Put(std::string(1, c));
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(pending_[0]);
    // The lead byte tells the length: E2 94 80 starts with E2, so Put is called when the third
    // byte is in.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (pending_.size() == length) {
      Put(pending_);
      pending_.clear();
    }
  }
}

}  // namespace torve::testing
