/*
 * Draws a number into video memory through a picture such as "$$########,.##". FindField parses
 * the picture once into indexes and flags, and the number text is then rounded to the decimals
 * found there. The measuring functions compare the rounded digits with the field, and Lay writes
 * cells from the field's right end leftwards. CellsTaken and Lay must count the same cells, or a
 * number reported as fitting would run over its neighbours.
 */
#include "screen/number_writer.h"

#include <cstdint>
#include <optional>

#include "screen/direct_video.h"
#include "screen/rounded_digits.h"

namespace torve {
namespace {

constexpr std::int64_t kBufferCells = VideoMemory::kVisibleCells + VideoMemory::kSlackCells;

// The numeric field of a picture, by indexes into the picture.
struct NumericField {
  std::size_t first = 0;  // the leading '+' when there is one
  std::size_t last = 0;
  std::int64_t decimals = 0;
  std::int64_t integerPositions = 0;
  bool hasPoint = false;
  bool grouping = false;
  bool floatingDollar = false;
  bool leadingPlus = false;
  char fill = ' ';
};

bool IsPair(std::string_view picture, std::size_t index, char character) {
  return index + 1 < picture.size() && picture[index] == character &&
         picture[index + 1] == character;
}

// The field opens at the first '#', '.', "$$" or "**"; a lone '$' or '*' before it stays literal.
// In "$$########,.##" the field spans indexes 0 to 13, with 10 integer positions and 2 decimals.
std::optional<NumericField> FindField(std::string_view picture) {
  std::size_t start = 0;
  while (start < picture.size() && picture[start] != '#' && picture[start] != '.' &&
         !IsPair(picture, start, '$') && !IsPair(picture, start, '*')) {
    ++start;
  }
  if (start == picture.size()) return std::nullopt;

  NumericField field;
  std::size_t index = start;
  if (IsPair(picture, index, '*')) {
    field.fill = '*';
    field.integerPositions += 2;
    index += 2;
    if (index < picture.size() && picture[index] == '$') {
      field.floatingDollar = true;
      ++index;
    }
  } else if (IsPair(picture, index, '$')) {
    field.floatingDollar = true;
    // One of the two dollar characters stands for the sign that gets printed, so only the other
    // adds a digit position.
    field.integerPositions += 1;
    index += 2;
  }
  for (; index < picture.size(); ++index) {
    const char character = picture[index];
    if (character == '#') {
      ++(field.hasPoint ? field.decimals : field.integerPositions);
    } else if (character == '.' && !field.hasPoint) {
      field.hasPoint = true;
    } else if (character == ',') {
      // A comma switches on grouping for the whole integer part wherever it stands, and its own
      // cell counts as an integer position.
      field.grouping = true;
      ++field.integerPositions;
    } else {
      break;
    }
  }
  field.first = start;
  // Whatever opened the field has been consumed by now, so index is past start and this cannot
  // wrap below zero.
  field.last = index - 1;
  if (start > 0 && picture[start - 1] == '+') {
    field.first = start - 1;
    field.leadingPlus = true;
  }
  return field;
}

// Cells outside the video buffer (before its start or past its slack) are skipped.
class CellWriter {
 public:
  explicit CellWriter(VideoMemory& video) : video_(video) {}

  void Put(std::int64_t offset, char character, int attribute) {
    if (offset < 0 || offset >= kBufferCells) return;
    const auto code = static_cast<std::uint8_t>(character);
    const auto attributeByte = static_cast<std::uint8_t>(attribute & 0xFF);
    // Compared after masking to a byte, so 255 leaves the cell's colours alone and replaces just
    // the character.
    if (attributeByte == KEEP_ATTRIBUTE) {
      video_.PutCharacter(static_cast<int>(offset), code);
    } else {
      video_.Put(static_cast<int>(offset), code, attributeByte);
    }
  }

 private:
  VideoMemory& video_;
};

// The cells the number takes in its field, as the writer lays it.
std::int64_t CellsTaken(const NumericField& field, const RoundedDigits& digits) {
  const std::int64_t integerDigits = digits.IntegerDigitCount();
  std::int64_t cells = field.decimals + (field.hasPoint ? 1 : 0);
  if (integerDigits == 0) {
    cells += field.integerPositions > 0 ? 1 : 0;
  } else {
    // Commas stand only between digits: 7 digits take 2 commas, 3 digits none. With two decimals,
    // a point and a dollar sign, 1234567.50 needs 13 cells.
    cells += integerDigits + (field.grouping ? (integerDigits - 1) / 3 : 0);
  }
  return cells + (field.floatingDollar ? 1 : 0) + (digits.negative() || field.leadingPlus ? 1 : 0);
}

// Nothing here reads the screen, so the caller answers for the room cells before the field being
// free.
bool Fits(const NumericField& field, const RoundedDigits& digits, int room) {
  return CellsTaken(field, digits) <=
         static_cast<std::int64_t>(field.last - field.first + 1) + room;
}

void Lay(VideoMemory& video, const NumericField& field, const RoundedDigits& digits,
         std::string_view picture, int literalAttribute, int numberAttribute, int row, int column) {
  CellWriter cells(video);
  // Row and column count from 1, so row 1, column 1 is offset 0.
  const std::int64_t base =
      (static_cast<std::int64_t>(row & 0xFF) - 1) * kScreenColumns + (std::int64_t{column} - 1);
  // Literals go first because a number too wide for its field runs left over them and must end up
  // on top.
  for (std::size_t index = 0; index < picture.size(); ++index) {
    if (index < field.first || index > field.last) {
      cells.Put(base + static_cast<std::int64_t>(index), picture[index], literalAttribute);
    }
  }

  std::int64_t cursor = base + static_cast<std::int64_t>(field.last);
  const auto emit = [&](char character) { cells.Put(cursor--, character, numberAttribute); };

  for (std::int64_t place = field.decimals - 1; place >= 0; --place) {
    emit(digits.FractionDigit(place));
  }
  if (field.hasPoint) emit('.');
  const std::int64_t integerDigits = digits.IntegerDigitCount();
  if (integerDigits == 0) {
    if (field.integerPositions > 0) emit('0');
  } else {
    int sinceComma = 0;
    // Index 0 is the units digit, so commas are counted from the right, and one is written only
    // when another digit follows.
    for (std::int64_t index = 0; index < integerDigits; ++index) {
      // Everything from here on lies before the buffer: nothing more can show.
      if (cursor < 0) return;
      if (field.grouping && sinceComma == 3) {
        emit(',');
        sinceComma = 0;
      }
      emit(digits.IntegerDigit(index));
      ++sinceComma;
    }
  }
  if (field.floatingDollar) emit('$');
  // The sign lands left of the dollar, as in "-$5.00", and a minus takes the place of a requested
  // plus.
  if (digits.negative()) {
    emit('-');
  } else if (field.leadingPlus) {
    emit('+');
  }
  // Padding the rest of the field clears what an earlier, longer number left there; an overrunning
  // number gets no padding.
  const std::int64_t firstCell = base + static_cast<std::int64_t>(field.first);
  while (cursor >= firstCell) emit(field.fill);
}

}  // namespace

bool NumberFitsField(std::string_view numberText, std::string_view picture, int room) {
  const std::optional<NumericField> field = FindField(picture);
  // Rounding comes before measuring because a carry can add a digit: 9.99 in "#.#" becomes 10.0,
  // four cells for three.
  return !field || Fits(*field, RoundedDigits(numberText, field->decimals), room);
}

bool WriteFittingNumberField(VideoMemory& video, std::string_view numberText,
                             std::string_view picture, int literalAttribute, int numberAttribute,
                             int row, int column, int room) {
  const std::optional<NumericField> field = FindField(picture);
  // A picture with no numeric field counts as fitting, yet nothing is drawn, its literals
  // included.
  if (!field) return true;
  const RoundedDigits digits(numberText, field->decimals);
  if (!Fits(*field, digits, room)) return false;
  Lay(video, *field, digits, picture, literalAttribute, numberAttribute, row, column);
  return true;
}

void WriteNumberField(VideoMemory& video, std::string_view numberText, std::string_view picture,
                      int literalAttribute, int numberAttribute, [[maybe_unused]] int page, int row,
                      int column) {
  // The screen has one video page; every page number addresses it.
  const std::optional<NumericField> field = FindField(picture);
  if (!field) return;
  Lay(video, *field, RoundedDigits(numberText, field->decimals), picture, literalAttribute,
      numberAttribute, row, column);
}

}  // namespace torve
