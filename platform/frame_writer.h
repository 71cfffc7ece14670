#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_colours.h"
#include "platform/video_memory.h"

namespace torve {

// How the terminal shows a code-page 437 byte: its bytes in the terminal's
// encoding, written with the line-drawing character set on or off.
struct TerminalGlyph {
  std::string bytes = " ";
  bool lineDrawing = false;
};

// What the frame writer may send, taken from the terminal's description. Motion
// and attributes are the ANSI (ECMA-48) sequences every terminal it drives
// understands; the rest comes from the description as it stands.
struct FrameCodes {
  int colours = 0;  // 0, 8, or 16 and more
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  // Writing the bottom right cell scrolls the screen unless the terminal holds
  // the wrap back (xenl) or automatic margins can be switched off around it.
  bool scrollsAtLastCell = false;
  std::string autoMarginsOff, autoMarginsOn;               // rmam, smam
  std::string lineDrawingOn, lineDrawingOff;               // smacs, rmacs
  std::string clearScreen;                                 // clear
  std::string cursorHidden, cursorUnderline, cursorBlock;  // civis, cnorm, cvvis
};

enum class CursorLook { kHidden, kUnderline, kBlock };

struct CursorPlace {
  int row = 1;  // on the terminal, from 1
  int column = 1;
  CursorLook look = CursorLook::kHidden;
  bool operator==(const CursorPlace&) const = default;
};

// One frame: the cells of rows x columns terminal cells, row after row, and
// whether their attribute bytes mean what a monochrome adapter makes of them.
struct Frame {
  int rows = kScreenRows;
  int columns = kScreenColumns;
  std::span<const Cell> cells;
  bool monochrome = false;
  CursorPlace cursor;
};

// Presents frames of cells on an ANSI terminal: remembers what the terminal
// shows and returns the bytes that turn it into the next frame, the changed
// cells only, with the shortest cursor motion and one attribute sequence per
// change of attributes. The bytes are meant to go out in one write.
class FrameWriter {
 public:
  FrameWriter(FrameCodes codes, std::array<TerminalGlyph, 256> glyphs);

  // The bytes that bring the terminal to frame; empty when it shows it already.
  // The bytes stay valid until the next Render.
  std::string_view Render(const Frame& frame);
  // Forgets what the terminal shows (after a resize or a message drawn by other
  // means): the next frame clears the screen and draws every cell.
  void Invalidate();

 private:
  // A glyph's bytes held inline, so a run copies them without touching a string; a glyph
  // longer than kPackedBytes is written from glyphs_.
  static constexpr std::size_t kPackedBytes = 8;
  struct PackedGlyph {
    char bytes[kPackedBytes] = {};
    std::uint8_t length = 0;
    bool lineDrawing = false;
  };

  // The frame's bytes: written in place, grown only when a frame outgrows all before it.
  class Bytes {
   public:
    void clear() { size_ = 0; }
    void push_back(char byte) { *Room(1) = byte, ++size_; }
    void append(std::size_t count, char byte) {
      std::memset(Room(count), byte, count);
      size_ += count;
    }
    void append(const char* bytes, std::size_t count) {
      std::memcpy(Room(count), bytes, count);
      size_ += count;
    }
    Bytes& operator+=(std::string_view bytes) {
      append(bytes.data(), bytes.size());
      return *this;
    }
    // A packed glyph: its kPackedBytes copied whole, length of them kept.
    void AppendPacked(const PackedGlyph& glyph) {
      std::memcpy(Room(kPackedBytes), glyph.bytes, kPackedBytes);
      size_ += glyph.length;
    }
    // Room for count bytes to be written through the pointer, then Commit(end of them).
    char* Reserve(std::size_t count) { return Room(count); }
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.data()); }
    std::string_view view() const { return {buffer_.data(), size_}; }

   private:
    // Where count more bytes go.
    char* Room(std::size_t count) {
      if (size_ + count > buffer_.size()) [[unlikely]]
        Grow(count);
      return buffer_.data() + size_;
    }
    void Grow(std::size_t count);
    std::vector<char> buffer_ = std::vector<char>(16384);
    std::size_t size_ = 0;
  };

  struct Pen {
    TerminalStyle style;
    bool lineDrawing = false;
    bool operator==(const Pen&) const = default;
  };

  Pen PenFor(Cell cell, bool monochrome) const;
  const TerminalGlyph& GlyphFor(Cell cell, bool monochrome) const;
  void MoveTo(int row, int column, const Frame& frame);
  void SetPen(const Pen& pen);
  void AppendAttributes(const TerminalStyle& style, const std::optional<Pen>& from);
  void WriteRun(int row, int from, int to, const Frame& frame);
  void WriteLastCell(const Frame& frame);
  void SetCursorLook(CursorLook look);
  int RewriteLength(int row, int from, int to, const Frame& frame) const;

  FrameCodes codes_;
  std::array<TerminalGlyph, 256> glyphs_;
  std::array<PackedGlyph, 256> packed_;
  // The pen of each attribute byte, on a colour adapter and on a monochrome one.
  std::array<TerminalStyle, 256> styles_[2];
  bool hidden_[2][256] = {};
  Bytes out_;

  // What the terminal shows; empty when unknown.
  std::vector<Cell> shown_;
  bool shownMonochrome_ = false;
  int shownRows_ = 0;
  int shownColumns_ = 0;
  std::optional<Pen> pen_;
  // The attribute byte pen_ was set for; -1 when none.
  int penAttribute_ = -1;
  bool penMonochrome_ = false;
  // Where the terminal's cursor is; none when unknown (after the last column).
  std::optional<std::pair<int, int>> at_;
  std::optional<CursorLook> look_;
};

}  // namespace torve
