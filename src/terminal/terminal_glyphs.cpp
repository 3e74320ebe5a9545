#include "terminal/terminal_glyphs.h"

#include "console/cp437.h"

namespace {

// The VT100 line-drawing character for a glyph, where there is one.
struct LineDrawing {
  char32_t glyph;
  char vt100;
};
constexpr std::array<LineDrawing, 56> kLineDrawing = {{
    {U'┌', 'l'}, {U'╔', 'l'}, {U'╓', 'l'}, {U'╒', 'l'}, {U'┐', 'k'}, {U'╗', 'k'}, {U'╖', 'k'},
    {U'╕', 'k'}, {U'└', 'm'}, {U'╚', 'm'}, {U'╙', 'm'}, {U'╘', 'm'}, {U'┘', 'j'}, {U'╝', 'j'},
    {U'╜', 'j'}, {U'╛', 'j'}, {U'├', 't'}, {U'╠', 't'}, {U'╟', 't'}, {U'╞', 't'}, {U'┤', 'u'},
    {U'╣', 'u'}, {U'╢', 'u'}, {U'╡', 'u'}, {U'┬', 'w'}, {U'╦', 'w'}, {U'╥', 'w'}, {U'╤', 'w'},
    {U'┴', 'v'}, {U'╩', 'v'}, {U'╨', 'v'}, {U'╧', 'v'}, {U'┼', 'n'}, {U'╬', 'n'}, {U'╫', 'n'},
    {U'╪', 'n'}, {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'░', 'a'}, {U'▒', 'a'},
    {U'▓', 'a'}, {U'█', '0'}, {U'∙', '~'}, {U'·', '~'}, {U'°', 'f'}, {U'±', 'g'}, {U'≤', 'y'},
    {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'}, {U'♦', '`'}, {U'↑', '-'}, {U'↓', '.'}, {U'←', ','},
}};

GlyphCode Single(char c, bool lineDrawing = false) {
  GlyphCode code;
  code.bytes[0] = c;
  code.length = 1;
  code.lineDrawing = lineDrawing;
  return code;
}

GlyphCode Utf8Code(char32_t c) {
  std::string bytes;
  cp437::AppendUtf8(bytes, c);
  GlyphCode code;
  for (const char byte : bytes) code.bytes[code.length++] = byte;
  return code;
}

// The character this terminal takes for a VT100 line-drawing character; 0
// for none. Only printable ASCII counts: an entry such as TERM=ansi's maps the
// set to CP437 bytes and controls, which a terminal of today shows as U+FFFD
// or acts on, so there the plain ASCII glyph serves better.
char TerminalLineDrawing(std::string_view acsc, char vt100) {
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] != vt100) continue;
    const char mine = acsc[i + 1];
    return mine > ' ' && mine < 127 ? mine : 0;
  }
  return 0;
}

struct GlyphRange {
  char32_t first, last;
};
constexpr std::array<GlyphRange, 14> kNarrowGlyphs = {{
    {0x0020, 0x007E},
    {0x00A0, 0x02FF},
    {0x0370, 0x04FF},
    {0x2010, 0x2027},
    {0x2030, 0x205E},
    {0x2070, 0x20BF},
    {0x2100, 0x21FF},
    {0x2200, 0x22FF},
    {0x2300, 0x2319},  // not 231A-231B, 2329-232A: watch, hourglass and angle brackets are wide
    {0x231C, 0x2328},
    {0x232B, 0x23CF},
    {0x2500, 0x259F},
    {0x25A0, 0x25FC},  // not 25FD-25FE, wide squares
    {0x2800, 0x28FF},
}};

bool Narrow(char32_t glyph) {
  for (const auto& [first, last] : kNarrowGlyphs) {
    if (glyph >= first && glyph <= last) return true;
  }
  return false;
}

}  // namespace

GlyphCode PanelGlyph(char32_t glyph, bool utf8) {
  if (glyph == 0) return Single(' ');
  if (glyph < 0x7F && glyph >= 0x20) return Single(static_cast<char>(glyph));
  return utf8 && Narrow(glyph) ? Utf8Code(glyph) : Single('?');
}

GlyphTable Utf8Glyphs() {
  GlyphTable table;
  for (std::size_t byte = 0; byte < table.size(); ++byte)
    table[byte] = Utf8Code(cp437::kGlyphs[byte]);
  return table;
}

GlyphTable FallbackGlyphs(std::string_view acsc) {
  GlyphTable table;
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    table[byte] = Single(cp437::NearestAscii(static_cast<std::uint8_t>(byte)));
    for (const auto& [glyph, vt100] : kLineDrawing) {
      if (glyph != cp437::kGlyphs[byte]) continue;
      const char mine = TerminalLineDrawing(acsc, vt100);
      if (mine != 0) table[byte] = Single(mine, true);
    }
  }
  return table;
}

std::string TextForTerminal(std::string_view cp437Text, const GlyphTable& glyphs) {
  std::string out;
  out.reserve(cp437Text.size() * 3);
  for (char c : cp437Text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 7 || byte == 8 || byte == 10 || byte == 13) {
      out.push_back(c);
    } else if (glyphs[byte].lineDrawing) {
      out.push_back(cp437::NearestAscii(byte));
    } else {
      out.append(glyphs[byte].view());
    }
  }
  return out;
}
