#pragma once

#include <cstdint>

namespace torve {

// PC colour numbers count blue, green, red from bit 0; ANSI ones red, green,
// blue. Bit 3 (bright) means the same in both.
constexpr int PcToAnsiColour(int pcColour) {
  return ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2) | (pcColour & 8);
}

// How one attribute byte is shown: ANSI colours plus the attributes that stand
// in for what the terminal's colours cannot say.
struct TerminalStyle {
  int foreground = 7;
  int background = 0;
  bool bold = false;       // bright foreground on a terminal of 8 colours
  bool blink = false;      // bit 7
  bool reverse = false;    // dark on light, on a terminal without colours
  bool underline = false;  // monochrome foreground 1
  bool hidden = false;     // monochrome black on black: nothing shows
  bool operator==(const TerminalStyle&) const = default;
};

// colours is the terminal's number of colours: 16 or more shows all sixteen
// foregrounds; 8 shows the bright ones in bold; below 8 only attributes remain.
TerminalStyle StyleForAttribute(std::uint8_t attribute, int colours);

// An attribute as a monochrome adapter shows it, without colour: black on black
// blank, black on white inverse, foreground 1 underlined, bit 3 bright (bold),
// bit 7 blinking, anything else plain light on dark.
TerminalStyle MonochromeStyle(std::uint8_t attribute);

// The style a cell is drawn in: the monochrome adapter's, or the colours of
// StyleForAttribute with a bright foreground also in bold, so that it stands
// out from the plain colours on every terminal.
TerminalStyle ShownStyle(std::uint8_t attribute, int colours, bool monochrome);

}  // namespace torve
