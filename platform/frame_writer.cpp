#include "platform/frame_writer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace torve {

namespace {

// Unchanged cells are rewritten in place of a cursor out_ only over a short stretch.
constexpr int kLongestRewrite = 8;
// Colour "none": the terminal's own default, as after a reset.
constexpr int kDefaultColour = -1;

// A control sequence put together on the stack and added to the output in one append.
class Sequence {
 public:
  Sequence() {
    Add('\x1b');
    Add('[');
  }
  void Add(char character) { bytes_[length_++] = character; }
  void AddNumber(int number) {
    char digits[12];
    int count = 0;
    auto rest = static_cast<unsigned>(number);
    do {
      digits[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest > 0);
    while (count > 0) Add(digits[--count]);
  }
  bool Bare() const { return length_ == 2; }
  bool OnlyParameterIsZero() const { return length_ == 3 && bytes_[2] == '0'; }
  void DropLast() { --length_; }
  template <typename Out>
  void AppendTo(Out& out) const {
    out.append(bytes_, static_cast<std::size_t>(length_));
  }

 private:
  // CSI, at most seven parameters of up to three digits or two numbers of ten digits, with
  // their separators, and the final.
  char bytes_[2 + 7 * 4 + 1];
  int length_ = 0;
};

// Compares both bytes of a cell at once; bit_cast compiles only while a Cell is exactly 16 bits.
bool Same(Cell a, Cell b) {
  return std::bit_cast<std::uint16_t>(a) == std::bit_cast<std::uint16_t>(b);
}

// The first column from column on (up to end) whose cell differs between a and b, four cells
// compared at a time; end when none does.
int FirstDifferent(const Cell* a, const Cell* b, int column, int end) {
  constexpr int kWordCells = sizeof(std::uint64_t) / sizeof(Cell);
  while (column + kWordCells <= end + 1) {
    std::uint64_t wordA;
    std::uint64_t wordB;
    std::memcpy(&wordA, a + column - 1, sizeof wordA);
    std::memcpy(&wordB, b + column - 1, sizeof wordB);
    if (const std::uint64_t differs = wordA ^ wordB; differs != 0) {
      const int bits = std::endian::native == std::endian::little ? std::countr_zero(differs)
                                                                  : std::countl_zero(differs);
      return column + bits / (8 * static_cast<int>(sizeof(Cell)));
    }
    column += kWordCells;
  }
  while (column <= end && Same(a[column - 1], b[column - 1])) ++column;
  return column;
}

// Right for 0 to 9999. It feeds length estimates, so a larger number could cost a few bytes but
// not change where the cursor lands.
int Digits(int number) {
  return number < 10 ? 1 : number < 100 ? 2 : number < 1000 ? 3 : 4;
}

// "CSI n X", with the count left out where it is 1.
int CountedLength(int count) {
  return 3 + (count != 1 ? Digits(count) : 0);
}
template <typename Out>
void AppendCounted(Out& out, int count, char final) {
  Sequence sequence;
  if (count != 1) sequence.AddNumber(count);
  sequence.Add(final);
  sequence.AppendTo(out);
}

int AbsoluteLength(int row, int column) {
  return 3 + (row != 1 || column != 1 ? Digits(row) : 0) + (column != 1 ? 1 + Digits(column) : 0);
}
template <typename Out>
void AppendAbsolute(Out& out, int row, int column) {
  Sequence sequence;
  if (row != 1 || column != 1) sequence.AddNumber(row);
  if (column != 1) {
    sequence.Add(';');
    sequence.AddNumber(column);
  }
  sequence.Add('H');
  sequence.AppendTo(out);
}

// Line feeds keep the column (output processing is off).
int VerticalLength(int rows) {
  if (rows == 0) return 0;
  if (rows < 0) return CountedLength(-rows);
  return std::min(rows, CountedLength(rows));
}
template <typename Out>
void AppendVertical(Out& out, int rows) {
  if (rows < 0) {
    AppendCounted(out, -rows, 'A');
  } else if (rows > 0 && rows <= CountedLength(rows)) {
    out.append(static_cast<std::size_t>(rows), '\n');
  } else if (rows > 0) {
    AppendCounted(out, rows, 'B');
  }
}

int BackLength(int columns) {
  return columns <= 3 ? columns : CountedLength(columns);
}
template <typename Out>
void AppendBack(Out& out, int columns) {
  if (columns <= 3) {
    out.append(static_cast<std::size_t>(columns), '\b');
  } else {
    AppendCounted(out, columns, 'D');
  }
}

}  // namespace

void FrameWriter::Bytes::Grow(std::size_t count) {
  buffer_.resize(std::max(2 * buffer_.size(), size_ + count));
}

FrameWriter::FrameWriter(FrameCodes codes, std::array<TerminalGlyph, 256> glyphs)
    : codes_(std::move(codes)), glyphs_(std::move(glyphs)) {
  for (std::size_t code = 0; code < glyphs_.size(); ++code) {
    const TerminalGlyph& glyph = glyphs_[code];
    PackedGlyph& packed = packed_[code];
    packed.lineDrawing = glyph.lineDrawing;
    packed.length = static_cast<std::uint8_t>(std::min(glyph.bytes.size(), kPackedBytes + 1));
    std::memcpy(packed.bytes, glyph.bytes.data(), std::min(glyph.bytes.size(), kPackedBytes));
  }
  if (codes_.clearScreen.empty()) codes_.clearScreen = "\x1b[H\x1b[2J";
  for (const bool monochrome : {false, true}) {
    for (int attribute = 0; attribute < 256; ++attribute) {
      TerminalStyle style =
          ShownStyle(static_cast<std::uint8_t>(attribute), codes_.colours, monochrome);
      hidden_[monochrome][attribute] = style.hidden;
      if (style.hidden) style = TerminalStyle{};
      if (monochrome || codes_.colours == 0) {
        style.foreground = kDefaultColour;
        style.background = kDefaultColour;
      }
      style.bold = style.bold && codes_.bold;
      style.blink = style.blink && codes_.blink;
      style.reverse = style.reverse && codes_.reverse;
      style.underline = style.underline && codes_.underline;
      styles_[monochrome][attribute] = style;
    }
  }
}

// Needed once anything else has changed the terminal. The empty shown_ makes the next Render clear
// and repaint, and the empty look_ makes it send the cursor look again.
void FrameWriter::Invalidate() {
  shown_.clear();
  pen_.reset();
  penAttribute_ = -1;
  at_.reset();
  look_.reset();
}

// A hidden attribute shows the blank glyph whatever the character is.
const TerminalGlyph& FrameWriter::GlyphFor(Cell cell, bool monochrome) const {
  return hidden_[monochrome][cell.attribute] ? glyphs_[' '] : glyphs_[cell.character];
}

FrameWriter::Pen FrameWriter::PenFor(Cell cell, bool monochrome) const {
  return Pen{styles_[monochrome][cell.attribute], GlyphFor(cell, monochrome).lineDrawing};
}

void FrameWriter::AppendAttributes(const TerminalStyle& style, const std::optional<Pen>& from) {
  const TerminalStyle* old = from ? &from->style : nullptr;
  const bool reset = old == nullptr || (old->bold && !style.bold) || (old->blink && !style.blink) ||
                     (old->reverse && !style.reverse) || (old->underline && !style.underline) ||
                     (old->foreground != kDefaultColour && style.foreground == kDefaultColour) ||
                     (old->background != kDefaultColour && style.background == kDefaultColour);
  Sequence sequence;
  auto add = [&sequence](int code) {
    if (!sequence.Bare()) sequence.Add(';');
    sequence.AddNumber(code);
  };
  if (reset) add(0);
  auto turnedOn = [&](bool now, bool before) { return now && (reset || !before); };
  if (turnedOn(style.bold, old != nullptr && old->bold)) add(1);
  if (turnedOn(style.underline, old != nullptr && old->underline)) add(4);
  if (turnedOn(style.blink, old != nullptr && old->blink)) add(5);
  if (turnedOn(style.reverse, old != nullptr && old->reverse)) add(7);
  if (style.foreground != kDefaultColour && (reset || style.foreground != old->foreground)) {
    add(style.foreground < 8 ? 30 + style.foreground : 90 + style.foreground - 8);
  }
  if (style.background != kDefaultColour && (reset || style.background != old->background)) {
    add(40 + style.background);
  }
  // A reset alone is spelt without its parameter.
  if (sequence.OnlyParameterIsZero()) sequence.DropLast();
  sequence.Add('m');
  sequence.AppendTo(out_);
}

// Sends the character set and the attributes separately, each just when it differs; with no known
// pen both are sent.
void FrameWriter::SetPen(const Pen& pen) {
  if (pen_ && *pen_ == pen) return;
  if (!pen_ || pen_->lineDrawing != pen.lineDrawing) {
    out_ += pen.lineDrawing ? codes_.lineDrawingOn : codes_.lineDrawingOff;
  }
  if (!pen_ || pen_->style != pen.style) AppendAttributes(pen.style, pen_);
  pen_ = pen;
}

// The length of the cells from column from up to before column to, written
// again in place of a cursor out_; -1 when they are not all shown already in
// the current pen.
int FrameWriter::RewriteLength(int row, int from, int to, const Frame& frame) const {
  // After a switch between colour and monochrome the cells on screen may still have the other
  // mode's styles, so equal cells prove nothing.
  if (!pen_ || to - from > kLongestRewrite || shownMonochrome_ != frame.monochrome) return -1;
  int length = 0;
  for (int column = from; column < to; ++column) {
    const std::size_t index = static_cast<std::size_t>((row - 1) * frame.columns + column - 1);
    const Cell cell = frame.cells[index];
    if (!(shown_[index] == cell)) return -1;
    const TerminalGlyph& glyph = GlyphFor(cell, frame.monochrome);
    // With the pen's own attribute byte only the character set can differ. Otherwise the whole
    // pens are compared, as two attribute bytes may look the same.
    const bool samePen = (cell.attribute == penAttribute_ && frame.monochrome == penMonochrome_)
                             ? glyph.lineDrawing == pen_->lineDrawing
                             : PenFor(cell, frame.monochrome) == *pen_;
    if (!samePen) return -1;
    length += static_cast<int>(glyph.bytes.size());
  }
  return length;
}

void FrameWriter::MoveTo(int row, int column, const Frame& frame) {
  if (at_ && at_->first == row && at_->second == column) return;
  enum class Way { kAbsolute, kRelative, kRewrite, kFromStart };
  Way way = Way::kAbsolute;
  int best = AbsoluteLength(row, column);
  int rows = 0;
  int columns = 0;
  if (at_) {
    rows = row - at_->first;
    columns = column - at_->second;
    const int vertical = VerticalLength(rows);
    const int horizontal = columns > 0   ? CountedLength(columns)
                           : columns < 0 ? BackLength(-columns)
                                         : 0;
    if (vertical + horizontal < best) {
      best = vertical + horizontal;
      way = Way::kRelative;
    }
    // Each rewritten cell takes a byte at least.
    if (rows == 0 && columns > 0 && columns < best) {
      const int rewrite = RewriteLength(row, at_->second, column, frame);
      if (rewrite >= 0 && rewrite < best) {
        best = rewrite;
        way = Way::kRewrite;
      }
    }
    const int fromStart = 1 + vertical + (column > 1 ? CountedLength(column - 1) : 0);
    if (fromStart < best) way = Way::kFromStart;
  }
  switch (way) {
    case Way::kAbsolute:
      AppendAbsolute(out_, row, column);
      break;
    case Way::kRelative:
      AppendVertical(out_, rows);
      if (columns > 0) AppendCounted(out_, columns, 'C');
      if (columns < 0) AppendBack(out_, -columns);
      break;
    case Way::kRewrite:
      for (int c = at_->second; c < column; ++c) {
        const std::size_t index = static_cast<std::size_t>((row - 1) * frame.columns + c - 1);
        const std::string& bytes = GlyphFor(frame.cells[index], frame.monochrome).bytes;
        out_.append(bytes.data(), bytes.size());
      }
      break;
    case Way::kFromStart:
      out_.push_back('\r');
      AppendVertical(out_, rows);
      if (column > 1) AppendCounted(out_, column - 1, 'C');
      break;
  }
  at_ = std::pair{row, column};
}

// The cells from column from up to before column to of a row: one cursor
// out_, then the glyphs one after the other.
void FrameWriter::WriteRun(int row, int from, int to, const Frame& frame) {
  if (from >= to) return;
  MoveTo(row, from, frame);
  const bool monochrome = frame.monochrome;
  const std::size_t start = static_cast<std::size_t>((row - 1) * frame.columns);
  const Cell* cells = frame.cells.data() + start;
  Cell* shown = shown_.data() + start;
  // The pen in locals: the writes into out_ would make the compiler read the
  // members again after every byte.
  int penAttribute = monochrome == penMonochrome_ ? penAttribute_ : -1;
  bool penLineDrawing = pen_->lineDrawing;
  const bool* hidden = hidden_[monochrome];
  // The glyphs go in through a pointer, the buffer's size set after them.
  char* at = out_.Reserve(static_cast<std::size_t>(to - from) * kPackedBytes);
  for (int column = from; column < to; ++column) {
    const Cell cell = cells[column - 1];
    shown[column - 1] = cell;
    const PackedGlyph& glyph = packed_[hidden[cell.attribute] ? ' ' : cell.character];
    // Most cells share the attribute byte of the one before.
    if (cell.attribute != penAttribute || glyph.lineDrawing != penLineDrawing ||
        glyph.length > kPackedBytes) [[unlikely]] {
      out_.Commit(at);
      if (cell.attribute != penAttribute || glyph.lineDrawing != penLineDrawing) {
        SetPen(PenFor(cell, monochrome));
        penAttribute = cell.attribute;
        penLineDrawing = glyph.lineDrawing;
      }
      if (glyph.length > kPackedBytes) out_ += GlyphFor(cell, monochrome).bytes;
      at = out_.Reserve(static_cast<std::size_t>(to - column) * kPackedBytes);
      if (glyph.length > kPackedBytes) continue;
    }
    std::memcpy(at, glyph.bytes, kPackedBytes);
    at += glyph.length;
  }
  out_.Commit(at);
  penAttribute_ = penAttribute;
  penMonochrome_ = monochrome;
  // After the last column the terminal's idea of the cursor differs between terminals.
  if (to <= frame.columns) {
    at_ = std::pair{row, to};
  } else {
    at_.reset();
  }
}

// The bottom right cell of a screen that scrolls there: written with automatic
// margins off, or left out where they cannot be switched off.
void FrameWriter::WriteLastCell(const Frame& frame) {
  const int row = frame.rows;
  const int column = frame.columns;
  if (codes_.autoMarginsOff.empty()) {
    // Recorded as shown although it was not written; otherwise every later frame would find it
    // changed.
    shown_[static_cast<std::size_t>(row * column - 1)] =
        frame.cells[static_cast<std::size_t>(row * column - 1)];
    return;
  }
  // Moving first leaves WriteRun no motion to add, so only the pen change and the glyph fall
  // between the two margin switches.
  MoveTo(row, column, frame);
  out_ += codes_.autoMarginsOff;
  WriteRun(row, column, column + 1, frame);
  out_ += codes_.autoMarginsOn;
}

// An empty look_ equals no look, so the first call after Invalidate sends the sequence. A terminal
// without a block cursor gets the underline one.
void FrameWriter::SetCursorLook(CursorLook look) {
  if (look_ == look) return;
  switch (look) {
    case CursorLook::kHidden:
      out_ += codes_.cursorHidden;
      break;
    case CursorLook::kUnderline:
      out_ += codes_.cursorUnderline;
      break;
    case CursorLook::kBlock:
      out_ += codes_.cursorBlock.empty() ? codes_.cursorUnderline : codes_.cursorBlock;
      break;
  }
  look_ = look;
}

std::string_view FrameWriter::Render(const Frame& frame) {
  out_.clear();
  const std::size_t cellCount = static_cast<std::size_t>(frame.rows * frame.columns);
  const bool known = !shown_.empty() && shownRows_ == frame.rows && shownColumns_ == frame.columns;
  if (!known) {
    // From a clean slate: plain attributes, the normal character set, a blank screen.
    if (!pen_ || pen_->lineDrawing) out_ += codes_.lineDrawingOff;
    out_ += "\x1b[m";
    out_ += codes_.clearScreen;
    pen_ = Pen{TerminalStyle{kDefaultColour, kDefaultColour}, false};
    penAttribute_ = -1;
    at_ = std::pair{1, 1};
    shown_.assign(cellCount, Cell{});
    shownRows_ = frame.rows;
    shownColumns_ = frame.columns;
  }
  const bool repaint = !known || shownMonochrome_ != frame.monochrome;
  const std::size_t rowCells = static_cast<std::size_t>(frame.columns);
  for (int row = 1; row <= frame.rows; ++row) {
    const std::size_t start = static_cast<std::size_t>(row - 1) * rowCells;
    const Cell* cells = frame.cells.data() + start;
    const Cell* shown = shown_.data() + start;
    if (!repaint && std::memcmp(shown, cells, rowCells * sizeof(Cell)) == 0) continue;
    // The last cell of a screen that scrolls there is written on its own.
    const bool lastRow = row == frame.rows && codes_.scrollsAtLastCell;
    const int runColumns = lastRow ? frame.columns - 1 : frame.columns;
    if (repaint) {
      WriteRun(row, 1, runColumns + 1, frame);
    } else {
      int column = 1;
      while (column <= runColumns) {
        column = FirstDifferent(shown, cells, column, runColumns);
        if (column > runColumns) break;
        int end = column + 1;
        while (end <= runColumns && !Same(shown[end - 1], cells[end - 1])) ++end;
        WriteRun(row, column, end, frame);
        column = end;
      }
    }
    if (lastRow && (repaint || !Same(shown[rowCells - 1], cells[rowCells - 1]))) {
      WriteLastCell(frame);
    }
  }
  shownMonochrome_ = frame.monochrome;
  if (frame.cursor.look != CursorLook::kHidden) {
    MoveTo(frame.cursor.row, frame.cursor.column, frame);
  }
  SetCursorLook(frame.cursor.look);
  return out_.view();
}

}  // namespace torve
