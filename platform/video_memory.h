#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace torve {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// Attribute byte: low nibble foreground, bits 4-6 background, bit 7 blink.
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// The PC text screen: 25 rows of 80 cells, addressed row after row, so a text
// that runs past column 80 goes on at column 1 of the next row. Writes past
// row 25 land in a slack area that is never shown; writes beyond it are dropped.
class VideoMemory {
 public:
  static constexpr int kVisibleCells = kScreenRows * kScreenColumns;
  static constexpr int kSlackCells = 4 * kScreenColumns;

  static constexpr int Offset(int row, int column) {
    return (row - 1) * kScreenColumns + (column - 1);
  }

  void Put(int offset, std::uint8_t character, std::uint8_t attribute) {
    if (!Valid(offset)) return;
    cells_[offset] = Cell{character, attribute};
    ++generation_;
  }
  // The characters of a text from offset on, in one attribute; what falls
  // beyond the slack area is dropped.
  void PutText(int offset, std::string_view text, std::uint8_t attribute) {
    if (offset < 0) {
      if (static_cast<std::size_t>(-offset) >= text.size()) return;
      text.remove_prefix(static_cast<std::size_t>(-offset));
      offset = 0;
    }
    const std::size_t room = static_cast<std::size_t>(kVisibleCells + kSlackCells - offset);
    if (offset >= kVisibleCells + kSlackCells || text.empty()) return;
    const std::size_t count = std::min(text.size(), room);
    for (std::size_t i = 0; i < count; ++i) {
      cells_[static_cast<std::size_t>(offset) + i] =
          Cell{static_cast<std::uint8_t>(text[i]), attribute};
    }
    ++generation_;
  }
  // Keeps the attribute.
  void PutCharacter(int offset, std::uint8_t character) {
    if (!Valid(offset)) return;
    cells_[offset].character = character;
    ++generation_;
  }
  Cell AtOffset(int offset) const { return Valid(offset) ? cells_[offset] : Cell{}; }
  // The visible cells, row after row.
  std::span<const Cell, kVisibleCells> Visible() const {
    return std::span<const Cell>(cells_).first<kVisibleCells>();
  }
  Cell At(int row, int column) const { return AtOffset(Offset(row, column)); }

  // The 80 characters of a visible row (CP437 bytes).
  std::string RowText(int row) const;
  // The 80 attribute bytes of a visible row.
  std::string RowAttributes(int row) const;

  void Fill(Cell cell);
  // Moves rows 2..25 up by one and blanks row 25 with the given attribute.
  void ScrollUp(std::uint8_t attribute);

  // Bumped on every change, so a terminal can skip a refresh when nothing changed.
  std::uint64_t generation() const { return generation_; }

 private:
  static bool Valid(int offset) { return offset >= 0 && offset < kVisibleCells + kSlackCells; }
  std::array<Cell, kVisibleCells + kSlackCells> cells_{};
  std::uint64_t generation_ = 0;
};

}  // namespace torve
