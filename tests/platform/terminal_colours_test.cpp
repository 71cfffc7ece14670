#include "platform/terminal_colours.h"

#include <gtest/gtest.h>

namespace torve {
namespace {

TEST(TerminalColoursTest, PcColoursInAnsiOrder) {
  // PC: black blue green cyan red magenta brown white, then the bright ones.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsiColour(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(TerminalColoursTest, AttributeOnTerminalsOfEachKind) {
  struct Case {
    std::uint8_t attribute;
    int colours;
    TerminalStyle style;
  };
  const Case cases[] = {
      {0x1E, 256, {11, 4, false, false, false}},  // yellow on blue
      {0x1E, 16, {11, 4, false, false, false}},
      {0x1E, 8, {3, 4, true, false, false}},  // brown in bold is yellow
      {0x17, 8, {7, 4, false, false, false}},
      {0x4F, 8, {7, 1, true, false, false}},   // bright white on red
      {0xF1, 16, {4, 7, false, true, false}},  // blinking blue on white
      {0xF1, 8, {4, 7, false, true, false}},
      {0x08, 16, {8, 0, false, false, false}},  // dark grey
      {0x08, 8, {0, 0, true, false, false}},
      // Without colours: dark on light is inverse video, bright is bold.
      {0x70, 0, {7, 0, false, false, true}},
      {0xF1, 0, {7, 0, false, true, true}},
      {0x30, 0, {7, 0, false, false, true}},
      {0x17, 0, {7, 0, false, false, false}},
      {0x1E, 0, {7, 0, true, false, false}},
      {0x0F, 0, {7, 0, true, false, false}},
      {0x00, 0, {7, 0, false, false, false}},
      {0x87, 0, {7, 0, false, true, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleForAttribute(c.attribute, c.colours), c.style)
        << "attribute " << int{c.attribute} << " on " << c.colours << " colours";
  }
}

TEST(TerminalColoursTest, ShownStyleBrightInBoldAndMonochromeAsTheAdapter) {
  struct Case {
    std::uint8_t attribute;
    int colours;
    bool monochrome;
    TerminalStyle style;
  };
  const Case cases[] = {
      // Bright foregrounds also bold where the terminal has their colour.
      {0x1F, 256, false, {15, 4, true, false, false}},
      {0x1E, 16, false, {11, 4, true, false, false}},
      {0x17, 16, false, {7, 4, false, false, false}},
      {0x1F, 8, false, {7, 4, true, false, false}},
      // A monochrome adapter: no colour, whatever the terminal has.
      {0x1E, 256, true, {7, 0, true, false, false}},  // the amounts' fixed attribute 30
      {0x07, 256, true, {7, 0, false, false, false}},
      {0x0F, 256, true, {7, 0, true, false, false}},
      {0x70, 256, true, {7, 0, false, false, true}},
      {0xF0, 256, true, {7, 0, false, true, true}},
      {0x01, 256, true, {7, 0, false, false, false, true}},
      {0x09, 256, true, {7, 0, true, false, false, true}},
      {0x00, 256, true, {7, 0, false, false, false, false, true}},
      {0x88, 256, true, {7, 0, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownStyle(c.attribute, c.colours, c.monochrome), c.style)
        << "attribute " << int{c.attribute} << " on " << c.colours << " colours"
        << (c.monochrome ? ", monochrome" : "");
  }
}

}  // namespace
}  // namespace torve
