// What is taken from terminfo before it is sent.
#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include "terminal/terminal_glyphs.h"

namespace {

TEST(TerminalCapabilities, PaddingIsStrippedAndOnlyPadding) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\x1b(0$<2>", "\x1b(0"},                         // vt220 smacs
      {"\x1b[?5h$<100/>\x1b[?5l", "\x1b[?5h\x1b[?5l"},  // flash, mandatory padding
      {"\x1b[K$<3>", "\x1b[K"},
      {"$<5*>x$<1.5*/>y$<.5>", "xy"},  // proportional, tenths
      {"$<>", "$<>"},                  // no delay: not padding
      {"$<2", "$<2"},
      {"a$<x>", "a$<x>"},
      {"$$<2>", "$"},
      {"", ""},
  };
  for (const auto& [capability, sent] : cases) {
    EXPECT_EQ(WithoutPadding(capability), sent) << capability;
  }
}

// TERM=ansi's line-drawing set is CP437 bytes and controls: ASCII instead.
TEST(TerminalCapabilities, ALineDrawingSetOutsideAsciiIsNotUsed) {
  const GlyphTable glyphs = FallbackGlyphs(
      "+\x10,\x11-\x18.\x19"
      "0\xdb`\x04"
      "a\xb1"
      "f\xf8g\xf1h\xb0j\xd9k\xbfl\xdam\xc0n\xc5o~p\xc4q\xc4r\xc4s_"
      "t\xc3u\xb4v\xc1w\xc2x\xb3y\xf3z\xf2{"
      "\xe3|\xd8}\x9c~\xfe");
  for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
    EXPECT_FALSE(glyphs[byte].lineDrawing) << byte;
    for (char c : glyphs[byte].view()) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << byte;
  }
  EXPECT_EQ(glyphs[0xC9].view(), "+");
}

}  // namespace
