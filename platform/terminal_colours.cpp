#include "platform/terminal_colours.h"

namespace torve {

TerminalStyle StyleForAttribute(std::uint8_t attribute, int colours) {
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 7;
  TerminalStyle style;
  style.blink = (attribute & 0x80) != 0;
  if (colours >= 16) {
    style.foreground = PcToAnsiColour(foreground);
    style.background = PcToAnsiColour(background);
  } else if (colours >= 8) {
    style.foreground = PcToAnsiColour(foreground & 7);
    style.background = PcToAnsiColour(background);
    style.bold = (foreground & 8) != 0;
  } else {
    // The monochrome adapter's reading: a lit background is inverse video.
    style.reverse = background != 0;
    style.bold = (foreground & 8) != 0;
  }
  return style;
}

}  // namespace torve
