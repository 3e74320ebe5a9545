// The VGA palette on 256-colour terminals: the indices drawn for the PC's
// colours, and which terminals get them.
#include "terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include "support/vt_screen.h"
#include "terminal/terminal_capabilities.h"

namespace {

int SquaredDistance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (const int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// Among the cube and the grey ramp (a theme sets only 0-15), the index
// drawn for each PC colour shows the nearest there is to the VGA's colour.
TEST(VgaPalette, EachIndexIsTheNearestToTheVgaColour) {
  for (int pc = 0; pc < 16; ++pc) {
    const std::uint32_t vga = VtScreen::VgaRgb(pc);
    EXPECT_EQ(kVgaColours[static_cast<std::size_t>(pc)], vga) << pc;
    int nearest = 16;
    for (int index = 17; index < 256; ++index) {
      if (SquaredDistance(VtScreen::CubeRgb(index), vga) <
          SquaredDistance(VtScreen::CubeRgb(nearest), vga)) {
        nearest = index;
      }
    }
    EXPECT_EQ(kVgaColourIndex[static_cast<std::size_t>(pc)], nearest) << pc;
    EXPECT_EQ(VtScreen::PcColour(nearest), pc) << pc;
  }
}

TEST(VgaPalette, ChosenByTheTerminalUnlessTheSettingSays) {
  struct Case {
    const char* what;
    int colours;
    bool directColour;
    const char* setting;  // FSTARTER_PALETTE
    Palette palette;
  };
  const Case cases[] = {
      {"8 colours", 8, false, nullptr, Palette::Ansi},
      {"16 colours", 16, false, nullptr, Palette::Ansi},
      {"88 colours (rxvt-unicode)", 88, false, nullptr, Palette::Ansi},
      {"256 colours", 256, false, nullptr, Palette::Vga},
      {"direct colour (xterm-direct)", 0x1000000, false, nullptr, Palette::Vga},
      {"RGB, Tc or COLORTERM with 8", 8, true, nullptr, Palette::Vga},
      {"ansi chosen on 256", 256, false, "ansi", Palette::Ansi},
      {"ANSI chosen on direct colour", 8, true, "ANSI", Palette::Ansi},
      {"vga chosen on 8", 8, false, "vga", Palette::Vga},
      {"an unknown setting", 8, false, "cga", Palette::Ansi},
      {"an empty setting", 256, false, "", Palette::Vga},
  };
  for (const Case& c : cases) {
    TerminalCapabilities capabilities;
    capabilities.colours = c.colours;
    capabilities.directColour = c.directColour;
    capabilities.palette = PaletteNamed(c.setting);
    EXPECT_EQ(StyleFor(capabilities).palette, c.palette) << c.what;
  }
}

}  // namespace
