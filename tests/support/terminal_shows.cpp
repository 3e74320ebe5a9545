/*
 * Compares what a played terminal model shows with what screen memory or the side panel calls for,
 * and returns the first mismatch as text, or an empty string when there is none. Both public
 * functions walk row by row from the top and hand cells to one helper, which turns the expected
 * glyph and colours and the shown ones into the same terms before comparing. Sequences the model
 * did not know are looked at last, so a visible mismatch is reported ahead of them.
 */
#include "support/terminal_shows.h"

#include <algorithm>
#include <cstdio>

#include "console/cp437.h"
#include "terminal/terminal_output.h"

namespace {

// The no-break space counts as blank because it looks the same as a space; a shown blank may be
// either one.
bool IsBlank(char32_t glyph) {
  return glyph == U' ' || glyph == U'\u00a0';
}

std::string Hex(char32_t glyph) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(glyph));
  return text;
}

std::string Looks(char32_t glyph, int fore, int back, bool blink, bool reverse, bool lineDrawing) {
  return Hex(glyph) + " " + std::to_string(fore) + "/" + std::to_string(back) +
         (blink ? " blinking" : "") + (reverse ? " reversed" : "") +
         (lineDrawing ? " line drawing" : "");
}

// Returns "" when the cell matches. The expected glyph comes from `code`, while `cell` supplies
// the colours and blink.
std::string CellDifference(const VtCell& shown, const ScreenCell& cell, const GlyphCode& code,
                           Colours colours) {
  std::size_t index = 0;
  const char32_t glyph = cp437::DecodeUtf8(code.view(), index);
  const bool blank = IsBlank(glyph);
  // The model keeps ANSI colour numbers and the cell keeps PC ones, so ANSI red, 1, has to become
  // PC 4 first. An index with no PC match becomes -2, which equals no expected colour.
  const int fore = VtScreen::PcColour(shown.fore);
  const int back = VtScreen::PcColour(shown.back);
  const bool monochrome = colours == Colours::Monochrome;
  const int expectedFore = monochrome ? -1 : cell.TextColor();
  const int expectedBack = monochrome ? -1 : cell.BackColor();
  const bool expectedReverse = monochrome && DrawnReversed(cell.attribute);
  // Text colour and blink cannot be seen on a blank, so they are left out there. Background,
  // reverse and character set still have to match.
  const bool same = (blank ? IsBlank(shown.glyph) : shown.glyph == glyph) && back == expectedBack &&
                    shown.reverse == expectedReverse && shown.lineDrawing == code.lineDrawing &&
                    (blank || (fore == expectedFore && shown.blink == cell.Blink()));
  if (same) return "";
  return "shown " + Looks(shown.glyph, fore, back, shown.blink, shown.reverse, shown.lineDrawing) +
         ", expected " +
         Looks(glyph, expectedFore, expectedBack, cell.Blink(), expectedReverse, code.lineDrawing);
}

}  // namespace

// The terminal must have at least kScreenColumns by kScreenRows cells, as VtScreen::At does not
// check its arguments.
std::string FirstDifference(const VtScreen& terminal, const ScreenMemoryRecord& screen,
                            const GlyphTable& glyphs, CursorCompared cursor, Colours colours) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = screen.At(column, row);
      const std::string difference =
          CellDifference(terminal.At(column, row), cell, glyphs[cell.character], colours);
      if (!difference.empty()) {
        return "cell " + std::to_string(column) + "," + std::to_string(row) + ": " + difference;
      }
    }
  }
  if (cursor == CursorCompared::Yes) {
    if (terminal.CursorShown() != screen.CursorVisible()) {
      return screen.CursorVisible() ? "the cursor is hidden" : "the cursor is shown";
    }
    // The model's cursor cannot leave its grid, so a stored column of 0 is compared as 1. A hidden
    // cursor's position is not compared.
    const int column = std::clamp(screen.cursorColumn, 1, kScreenColumns);
    const int row = std::clamp(screen.cursorRow, 1, kScreenRows);
    if (screen.CursorVisible() &&
        (terminal.CursorColumn() != column || terminal.CursorRow() != row)) {
      return "the cursor is at " + std::to_string(terminal.CursorColumn()) + "," +
             std::to_string(terminal.CursorRow()) + ", expected " + std::to_string(column) + "," +
             std::to_string(row);
    }
  }
  if (!terminal.Unknown().empty()) return "an unknown sequence: " + terminal.Unknown().front();
  return "";
}

std::string FirstPanelDifference(const VtScreen& terminal, const SidePanelRecord& panel,
                                 const PanelRoom& room, Colours colours) {
  // The panel's first column on the terminal. With a gap of 1 it would be 82, so column 81 gives
  // inPanel 0, the gap, and column 82 gives inPanel 1.
  const int left = kScreenColumns + kPanelGap + 1;
  const bool visible = panel.shown && room.columns > 0 && room.rows > 0;
  // A hidden panel or a room without space gives zero columns and rows, so every cell beside the
  // screen falls to the check for plain blanks.
  const int columns = visible ? std::min(panel.columns, room.columns) : 0;
  const int rows = visible ? std::min(panel.rows, room.rows) : 0;
  for (int row = 1; row <= terminal.Rows(); ++row) {
    for (int column = kScreenColumns + 1; column <= terminal.Columns(); ++column) {
      const VtCell& shown = terminal.At(column, row);
      const int inPanel = column - left + 1;
      std::string difference;
      if (inPanel < 1 && columns > 0 && row <= rows) {
        // The gap, in the background of the row's first cell.
        difference = CellDifference(shown, {' ', panel.At(1, row).attribute},
                                    PanelGlyph(U' ', room.unicode), colours);
      } else if (inPanel >= 1 && inPanel <= columns && row <= rows) {
        const PanelCell& cell = panel.At(inPanel, row);
        const bool blank = cell.glyph == U' ' || cell.glyph == 0;
        difference =
            CellDifference(shown, {static_cast<std::uint8_t>(blank ? ' ' : 'x'), cell.attribute},
                           PanelGlyph(cell.glyph, room.unicode), colours);
      } else if (!IsBlank(shown.glyph) || shown.back != -1 || shown.reverse) {
        // Text colour and blink appear in the message but do not cause it: only a glyph, a
        // background or reverse video does.
        difference =
            "shown " +
            Looks(shown.glyph, VtScreen::PcColour(shown.fore), VtScreen::PcColour(shown.back),
                  shown.blink, shown.reverse, shown.lineDrawing) +
            ", expected a blank in the terminal's colours";
      }
      if (!difference.empty()) {
        return "beside the screen, cell " + std::to_string(column) + "," + std::to_string(row) +
               ": " + difference;
      }
    }
  }
  if (!terminal.Unknown().empty()) return "an unknown sequence: " + terminal.Unknown().front();
  return "";
}
