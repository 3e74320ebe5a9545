/*
 * Turns cells of the screen memory and the side panel into strings that a test can compare. Column
 * ranges include both ends, and the overloads without a record read the global ScreenMemory.
 */
#include "support/screen_text.h"

#include "console/cp437.h"
#include "terminal/terminal_glyphs.h"

std::string ScreenText(const ScreenMemoryRecord& screen, int row, int first, int last) {
  // Built on the first call and shared by the later ones.
  static const GlyphTable glyphs = Utf8Glyphs();
  std::string out;
  for (int column = first; column <= last; ++column) {
    out += glyphs[screen.At(column, row).character].view();
  }
  return out;
}

std::string ScreenText(int row, int first, int last) {
  return ScreenText(ScreenMemory, row, first, last);
}

std::string ColoursOf(const ScreenMemoryRecord& screen, int row, int first, int last) {
  std::string all;
  std::string previous;
  bool same = true;
  // Cells 10/1 and 10/1 give "10/1", while 10/1 and 7/0 give "10/1 7/0". An empty range gives an
  // empty string.
  for (int column = first; column <= last; ++column) {
    const ScreenCell& cell = screen.At(column, row);
    const std::string one =
        std::to_string(cell.TextColor()) + "/" + std::to_string(cell.BackColor());
    if (!previous.empty() && one != previous) same = false;
    if (!all.empty()) all += " ";
    all += one;
    previous = one;
  }
  return same ? previous : all;
}

std::string ColoursOf(int row, int first, int last) {
  return ColoursOf(ScreenMemory, row, first, last);
}

std::string PanelRow(const SidePanelRecord& panel, int row) {
  std::string text;
  // Counts bytes, not columns, since one glyph may take several bytes in UTF-8. A row of blanks
  // leaves it 0.
  std::size_t kept = 0;
  for (int column = 1; column <= panel.columns; ++column) {
    const char32_t glyph = panel.At(column, row).glyph;
    cp437::AppendUtf8(text, glyph);
    if (glyph != U' ') kept = text.size();
  }
  text.resize(kept);
  return text;
}
