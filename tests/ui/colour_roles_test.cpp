/*
 * Checks that choosing a colour role sets the console's colours, border and adapter kind, along
 * with the attribute bytes kept in the program. Monitor type 1 selects the colour palette and the
 * other types tried select the monochrome one, as does a refusal of colour. One table of roles
 * serves two tests: the first compares the console with its numbers, the other compares
 * AttributeOfRole with the console. A changed monitor type takes effect at the next SetColourRole
 * call, so the tests set the type first.
 */
#include "ui/colour_roles.h"

#include <gtest/gtest.h>

#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::TestProgram;

// Expected colours as the palette names them, before the console cuts the background to three
// bits. A foreground of 16 or more blinks: 17 is colour 1 blinking.
struct RoleCase {
  std::int16_t role;
  int colourForeground, colourBackground;
  int monoForeground, monoBackground;
};

// Roles without colours of their own share one fallback, 0 on 3 in colour and 4 on 3 in
// monochrome, negative and large numbers included.
const RoleCase kRoles[] = {
    {1, 7, 1, 15, 0},
    {2, 0, 7, 0, 7},
    {3, 14, 0, 7, 0},
    {4, 14, 1, 7, 0},
    {10, 0, 7, 0, 15},
    {11, 0, 7, 0, 15},
    {16, 1, 7, 0, 15},
    {17, 4, 7, 0, 7},
    {19, 0, 0, 0, 0},
    {21, 14, 0, 0, 7},
    {23, 14, 0, 7, 0},
    {24, 17, 7, 16, 7},
    // The charts' roles.
    {26, 7, 1, 7, 0},
    {27, 14, 1, 15, 0},
    {28, 15, 1, 15, 0},
    {29, 13, 1, 15, 0},
    {30, 7, 1, 7, 0},
    {31, 7, 1, 7, 0},
    // Unlisted roles.
    {0, 0, 3, 4, 3},
    {5, 0, 3, 4, 3},
    {8, 0, 3, 4, 3},
    {13, 0, 3, 4, 3},
    {14, 0, 3, 4, 3},
    {18, 0, 3, 4, 3},
    {20, 0, 3, 4, 3},
    {22, 0, 3, 4, 3},
    {25, 0, 3, 4, 3},
    {-1, 0, 3, 4, 3},
    {300, 0, 3, 4, 3},
};

TEST(ColourRoles, EveryRoleInBothPalettes) {
  for (const std::int16_t monitorType : {0, 1, 2, 7}) {
    const bool colour = monitorType == 1;
    for (const RoleCase& c : kRoles) {
      // A new program for each case, so that no colour left by the previous role can make a check
      // pass.
      TestProgram t;
      t.program.settings.monitorType = monitorType;
      // Starts from a border other than 0, so the check below shows that the call itself reset it.
      t.console.SetBorder(5);
      SetColourRole(t.program, c.role);
      EXPECT_EQ(t.console.foreground(), colour ? c.colourForeground : c.monoForeground)
          << "role " << c.role << " monitor " << monitorType;
      // The text screen has eight backgrounds: 15 shows as 7.
      EXPECT_EQ(t.console.background(), (colour ? c.colourBackground : c.monoBackground) & 7)
          << "role " << c.role << " monitor " << monitorType;
      EXPECT_EQ(t.console.border(), 0);
    }
  }
}

// A user who refuses colour (NO_COLOR) gets the monochrome palette whatever the
// monitor type says; the setting itself stays as it was.
TEST(ColourRoles, ColourRefusedGivesTheMonochromePalette) {
  for (const std::int16_t role : {ROLE_MAIN_TEXT, ROLE_FIELD, ROLE_EDIT, ROLE_WINDOW_TEXT}) {
    SCOPED_TRACE(role);
    // This program supplies the expected values: the refused one must match it although its
    // monitor type asks for colour.
    TestProgram monochrome;
    monochrome.program.settings.monitorType = 2;
    SetColourRole(monochrome.program, role);
    TestProgram refused;
    refused.program.settings.monitorType = 1;
    refused.keyboard.SetColourRefused(true);
    SetColourRole(refused.program, role);
    EXPECT_EQ(refused.console.CurrentAttribute(), monochrome.console.CurrentAttribute());
    EXPECT_TRUE(refused.console.monochrome());
    EXPECT_EQ(refused.program.attributes.labelAttribute,
              monochrome.program.attributes.labelAttribute);
    EXPECT_EQ(refused.program.settings.monitorType, 1);
  }
}

TEST(ColourRoles, BlinkingRoleWritesTheBlinkBit) {
  TestProgram t;
  t.program.settings.monitorType = 1;
  SetColourRole(t.program, 24);
  t.console.Locate(1, 1);
  t.console.Write("F2");
  // Role 24 is 17 on 7. The 16 in the foreground becomes the blink bit 0x80, background 7 shifted
  // by four bits is 0x70, and colour 1 remains, giving 0xF1.
  EXPECT_EQ(t.video.At(1, 1).attribute, 0x80 | 0x70 | 1);
}

TEST(ColourRoles, AttributeBytesFollowTheMonitorTypeOnTheNextCall) {
  TestProgram t;
  t.program.settings.monitorType = 1;
  SetColourRole(t.program, 1);
  // Each byte is background * 16 + foreground, here on background 1: 16 + 7 = 23, 16 + 15 = 31 and
  // 16 + 14 = 30.
  EXPECT_EQ(t.program.attributes.labelAttribute, 23);
  EXPECT_EQ(t.program.attributes.amountAttribute, 31);
  EXPECT_EQ(t.program.attributes.valueAttribute, 30);

  t.program.settings.monitorType = 2;
  // Changing the setting alone leaves the old bytes in place.
  EXPECT_EQ(t.program.attributes.labelAttribute, 23);
  // Role 99 isn't in the table, yet the bytes are renewed: they depend on the monitor type, not on
  // the role chosen.
  SetColourRole(t.program, 99);
  EXPECT_EQ(t.program.attributes.labelAttribute, 15);
  EXPECT_EQ(t.program.attributes.amountAttribute, 7);
  EXPECT_EQ(t.program.attributes.valueAttribute, 7);
}

// A cell drawn apart from the console (the text chart) takes the byte the
// console would write in the same role, blinking included.
TEST(ColourRoles, RoleAttributeIsTheConsolesAttributeInThatRole) {
  for (const bool colour : {true, false}) {
    for (const RoleCase& c : kRoles) {
      SCOPED_TRACE(::testing::Message() << "role " << c.role << (colour ? " colour" : " mono"));
      TestProgram t;
      t.program.settings.monitorType = colour ? 1 : 2;
      SetColourRole(t.program, c.role);
      // Both sides are whole attribute bytes, so a background of 15 must be cut to 7 and blinking
      // moved to the top bit in the same way.
      EXPECT_EQ(AttributeOfRole(c.role, colour), t.console.CurrentAttribute());
    }
  }
}

// The terminal draws the screen as the chosen palette's adapter would.
TEST(ColourRoles, ConsoleKnowsWhichAdapterThePaletteIsFor) {
  TestProgram t;
  // One program goes through all the types and returns to 1, so leaving the monochrome palette is
  // checked as well as entering it.
  for (const std::int16_t monitorType : {1, 2, 0, 1}) {
    t.program.settings.monitorType = monitorType;
    SetColourRole(t.program, 4);
    EXPECT_EQ(t.console.monochrome(), monitorType != 1) << "monitor type " << monitorType;
  }
}

}  // namespace
}  // namespace torve
