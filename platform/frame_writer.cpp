#include "platform/frame_writer.h"

#include <utility>

namespace torve {

namespace {

constexpr const char* kCsi = "\x1b[";
// Unchanged cells are rewritten in place of a cursor motion only over a short stretch.
constexpr int kLongestRewrite = 8;
// Colour "none": the terminal's own default, as after a reset.
constexpr int kDefaultColour = -1;

void AppendNumber(std::string& out, int number) {
  out += std::to_string(number);
}

// "CSI n X", with the count left out where it is 1.
std::string CountedMove(int count, char final) {
  std::string move = kCsi;
  if (count != 1) AppendNumber(move, count);
  move += final;
  return move;
}

std::string AbsoluteMove(int row, int column) {
  std::string move = kCsi;
  if (row != 1 || column != 1) AppendNumber(move, row);
  if (column != 1) {
    move += ';';
    AppendNumber(move, column);
  }
  move += 'H';
  return move;
}

std::string VerticalMove(int rows) {
  if (rows == 0) return "";
  if (rows < 0) return CountedMove(-rows, 'A');
  const std::string counted = CountedMove(rows, 'B');
  // Line feeds keep the column (output processing is off).
  return rows < static_cast<int>(counted.size()) ? std::string(rows, '\n') : counted;
}

const std::string& Shorter(const std::string& a, const std::string& b) {
  return b.size() < a.size() ? b : a;
}

}  // namespace

FrameWriter::FrameWriter(FrameCodes codes, std::array<TerminalGlyph, 256> glyphs)
    : codes_(std::move(codes)), glyphs_(std::move(glyphs)) {
  if (codes_.clearScreen.empty()) codes_.clearScreen = "\x1b[H\x1b[2J";
}

void FrameWriter::Invalidate() {
  shown_.clear();
  pen_.reset();
  at_.reset();
  look_.reset();
}

FrameWriter::Pen FrameWriter::PenFor(Cell cell, bool monochrome) const {
  Pen pen;
  pen.style = ShownStyle(cell.attribute, codes_.colours, monochrome);
  if (pen.style.hidden) pen.style = TerminalStyle{};
  pen.style.hidden = false;
  if (monochrome || codes_.colours == 0) {
    pen.style.foreground = kDefaultColour;
    pen.style.background = kDefaultColour;
  }
  pen.style.bold = pen.style.bold && codes_.bold;
  pen.style.blink = pen.style.blink && codes_.blink;
  pen.style.reverse = pen.style.reverse && codes_.reverse;
  pen.style.underline = pen.style.underline && codes_.underline;
  pen.lineDrawing = glyphs_[cell.character].lineDrawing &&
                    !(monochrome && MonochromeStyle(cell.attribute).hidden);
  return pen;
}

const std::string& FrameWriter::GlyphBytes(Cell cell, bool monochrome) const {
  if (monochrome && MonochromeStyle(cell.attribute).hidden) return glyphs_[' '].bytes;
  return glyphs_[cell.character].bytes;
}

void FrameWriter::AppendAttributes(const TerminalStyle& style, const std::optional<Pen>& from) {
  const TerminalStyle* old = from ? &from->style : nullptr;
  const bool reset = old == nullptr || (old->bold && !style.bold) || (old->blink && !style.blink) ||
                     (old->reverse && !style.reverse) || (old->underline && !style.underline) ||
                     (old->foreground != kDefaultColour && style.foreground == kDefaultColour) ||
                     (old->background != kDefaultColour && style.background == kDefaultColour);
  std::string parameters;
  auto add = [&parameters](int code) {
    if (!parameters.empty()) parameters += ';';
    AppendNumber(parameters, code);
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
  if (parameters == "0") parameters.clear();
  out_ += kCsi;
  out_ += parameters;
  out_ += 'm';
}

void FrameWriter::SetPen(const Pen& pen) {
  if (pen_ && *pen_ == pen) return;
  if (!pen_ || pen_->lineDrawing != pen.lineDrawing) {
    out_ += pen.lineDrawing ? codes_.lineDrawingOn : codes_.lineDrawingOff;
  }
  if (!pen_ || pen_->style != pen.style) AppendAttributes(pen.style, pen_);
  pen_ = pen;
}

// The bytes of the cells from column from up to before column to, when they are
// shown already and in the current pen; none when they cannot stand in for a move.
std::optional<std::string> FrameWriter::RewriteBetween(int row, int from, int to,
                                                       const Frame& frame) const {
  if (!pen_ || shown_.empty() || to - from > kLongestRewrite) return std::nullopt;
  std::string bytes;
  for (int column = from; column < to; ++column) {
    const std::size_t index = static_cast<std::size_t>((row - 1) * frame.columns + column - 1);
    const Cell cell = frame.cells[index];
    if (!(shown_[index] == cell) || shownMonochrome_ != frame.monochrome ||
        !(PenFor(cell, frame.monochrome) == *pen_)) {
      return std::nullopt;
    }
    bytes += GlyphBytes(cell, frame.monochrome);
  }
  return bytes;
}

void FrameWriter::MoveTo(int row, int column, const Frame& frame) {
  const std::pair<int, int> target{row, column};
  if (at_ == target) return;
  std::string best = AbsoluteMove(row, column);
  if (at_) {
    const auto [fromRow, fromColumn] = *at_;
    const std::string vertical = VerticalMove(row - fromRow);
    std::string horizontal;
    if (column > fromColumn) {
      horizontal = CountedMove(column - fromColumn, 'C');
      if (row == fromRow) {
        if (const auto rewrite = RewriteBetween(row, fromColumn, column, frame)) {
          horizontal = Shorter(horizontal, *rewrite);
        }
      }
    } else if (column < fromColumn) {
      const int back = fromColumn - column;
      horizontal = back <= 3 ? std::string(back, '\b') : CountedMove(back, 'D');
    }
    best = Shorter(best, vertical + horizontal);
    const std::string fromStart =
        "\r" + vertical + (column > 1 ? CountedMove(column - 1, 'C') : std::string());
    best = Shorter(best, fromStart);
  }
  out_ += best;
  at_ = target;
}

void FrameWriter::WriteCell(int row, int column, const Frame& frame) {
  const std::size_t index = static_cast<std::size_t>((row - 1) * frame.columns + column - 1);
  const Cell cell = frame.cells[index];
  shown_[index] = cell;
  const bool lastCell = row == frame.rows && column == frame.columns;
  if (lastCell && codes_.scrollsAtLastCell && codes_.autoMarginsOff.empty()) return;
  MoveTo(row, column, frame);
  SetPen(PenFor(cell, frame.monochrome));
  if (lastCell && codes_.scrollsAtLastCell) out_ += codes_.autoMarginsOff;
  out_ += GlyphBytes(cell, frame.monochrome);
  if (lastCell && codes_.scrollsAtLastCell) out_ += codes_.autoMarginsOn;
  // After the last column the terminal's idea of the cursor differs between terminals.
  if (column < frame.columns) {
    at_ = std::pair{row, column + 1};
  } else {
    at_.reset();
  }
}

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

const std::string& FrameWriter::Render(const Frame& frame) {
  out_.clear();
  const std::size_t cellCount = static_cast<std::size_t>(frame.rows * frame.columns);
  const bool known = !shown_.empty() && shownRows_ == frame.rows && shownColumns_ == frame.columns;
  if (!known) {
    // From a clean slate: plain attributes, the normal character set, a blank screen.
    if (!pen_ || pen_->lineDrawing) out_ += codes_.lineDrawingOff;
    out_ += "\x1b[m";
    out_ += codes_.clearScreen;
    pen_ = Pen{TerminalStyle{kDefaultColour, kDefaultColour}, false};
    at_ = std::pair{1, 1};
    shown_.assign(cellCount, Cell{});
    shownRows_ = frame.rows;
    shownColumns_ = frame.columns;
  }
  const bool repaint = !known || shownMonochrome_ != frame.monochrome;
  for (int row = 1; row <= frame.rows; ++row) {
    for (int column = 1; column <= frame.columns; ++column) {
      const std::size_t index = static_cast<std::size_t>((row - 1) * frame.columns + column - 1);
      if (!repaint && shown_[index] == frame.cells[index]) continue;
      WriteCell(row, column, frame);
    }
  }
  shownMonochrome_ = frame.monochrome;
  if (frame.cursor.look != CursorLook::kHidden) {
    MoveTo(frame.cursor.row, frame.cursor.column, frame);
  }
  SetCursorLook(frame.cursor.look);
  return out_;
}

}  // namespace torve
