// What a terminal is sent to show each CP437 byte.
//
// With a UTF-8 locale every byte is its Unicode glyph from code page 437's
// table (byte 0 a blank). Without one, the box drawing and a few symbols go
// through the terminal's line-drawing character set, as terminfo's acsc
// describes it, and everything else is the nearest plain ASCII character
// (cp437::NearestAscii), so
// a frame stays readable and no cell is ever left blank. Without a UTF-8
// locale no byte above 127 is ever sent: a terminal's character set cannot be
// known, and in most of them today such a byte shows as U+FFFD.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct GlyphCode {
  std::array<char, 4> bytes{};
  std::uint8_t length = 0;
  bool lineDrawing = false;  // to be sent in the line-drawing character set

  std::string_view view() const { return {bytes.data(), length}; }
};

using GlyphTable = std::array<GlyphCode, 256>;

GlyphTable Utf8Glyphs();

// `acsc` is terminfo's pairs of (VT100 line-drawing character, the character
// this terminal takes for it); empty for plain ASCII throughout.
GlyphTable FallbackGlyphs(std::string_view acsc);

// A side panel's glyph (Unicode) as the terminal is sent it. The frame
// writer counts one column a glyph, so with UTF-8 only the blocks whose
// glyphs take one column go out as they are (Latin, Greek, Cyrillic,
// punctuation, arrows, mathematics, box drawing, blocks, shapes, braille);
// without UTF-8 only printable ASCII. Anything else (controls, combining
// marks, wide and emoji glyphs) shows as '?'; U+0000 as a blank.
GlyphCode PanelGlyph(char32_t glyph, bool utf8);

// A CP437 text as the terminal is sent it on the normal screen, where the
// line-drawing set is not switched on: line-drawing glyphs become ASCII.
// Bytes 7, 8, 10 and 13 stay the controls they are.
std::string TextForTerminal(std::string_view cp437Text, const GlyphTable& glyphs);
