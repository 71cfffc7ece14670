/*
 * Turns a PC attribute byte into the style a terminal can show. ShownStyle picks the monochrome
 * rules or the colour rules, and the latter fall back from sixteen colours to eight plus bold,
 * then to inverse video chosen by brightness.
 */
#include "platform/terminal_colours.h"

namespace torve {

namespace {

// Rough brightness of a PC colour, in thousandths (luma of the CGA palette).
int Brightness(int pcColour) {
  const int level = (pcColour & 8) != 0 ? 1000 : 667;
  const int extra = (pcColour & 8) != 0 ? 333 : 0;
  const int red = (pcColour & 4) != 0 ? level : extra;
  const int green = (pcColour & 2) != 0 ? level : extra;
  const int blue = (pcColour & 1) != 0 ? level : extra;
  return (299 * red + 587 * green + 114 * blue) / 1000;
}

}  // namespace

TerminalStyle StyleForAttribute(std::uint8_t attribute, int colours) {
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 7;
  TerminalStyle style;
  style.blink = (attribute & 0x80) != 0;
  if (colours >= 16) {
    style.foreground = PcToAnsiColour(foreground);
    style.background = PcToAnsiColour(background);
  } else if (colours >= 8) {
    // Example: 0x1E is foreground 14 on background 1; with 8 colours it becomes ANSI 3 in bold on
    // ANSI 4.
    style.foreground = PcToAnsiColour(foreground & 7);
    style.background = PcToAnsiColour(background);
    style.bold = (foreground & 8) != 0;
  } else {
    // Dark text on a lighter ground is inverse video, as on a monochrome screen.
    style.reverse = Brightness(background) > Brightness(foreground);
    style.bold = (foreground & 8) != 0;
  }
  return style;
}

TerminalStyle MonochromeStyle(std::uint8_t attribute) {
  const int foreground = attribute & 7;
  const int background = (attribute >> 4) & 7;
  TerminalStyle style;
  style.blink = (attribute & 0x80) != 0;
  // The foreground was masked to three bits, so 0x08 is hidden like 0x00, and 0x78 is inverse like
  // 0x70. Both cases return before bold and underline are set.
  if (foreground == 0 && background == 0) {
    style.hidden = true;
    style.blink = false;
    return style;
  }
  if (foreground == 0 && background == 7) {
    style.reverse = true;
    return style;
  }
  style.bold = (attribute & 8) != 0;
  style.underline = foreground == 1;
  return style;
}

TerminalStyle ShownStyle(std::uint8_t attribute, int colours, bool monochrome) {
  if (monochrome) return MonochromeStyle(attribute);
  TerminalStyle style = StyleForAttribute(attribute, colours);
  if ((attribute & 8) != 0) style.bold = true;
  return style;
}

}  // namespace torve
