/*
 * Draws the next piece of a row in as few bytes as it can: AppendRun tries a repeat, then an
 * erase, and falls back to the single glyph. Whichever it sends, it records the cells and the
 * cursor in the sent frame, which later comparisons rely on.
 */
#include "terminal/frame_runs.h"

#include "terminal/cursor_moves.h"
#include "terminal/frame_cells.h"

ScreenCell RunRow::Cell(int column) const {
  return ShownCell(screen.At(column, row), style);
}

bool RunRow::Changed(int column, const SentFrame& sent) const {
  // The sent cells are stored as shown in the style, so the new one is compared in that form too.
  return fresh || !LooksAlike(sent.cells[row - 1][column - 1], Cell(column));
}

namespace {

// The last column of the run from `column` whose cells `same` accepts, its
// unchanged cells at the end left out.
template <typename Same>
int RunEnd(const RunRow& at, int column, const SentFrame& sent, Same same) {
  // Unchanged cells inside the run are drawn again, as they cost nothing there; the first cell
  // stays even if unchanged.
  int end = column;
  while (end < kScreenColumns && same(at.Cell(end + 1))) ++end;
  while (end > column && !at.Changed(end, sent)) --end;
  return end;
}

}  // namespace

int AppendRun(const RunRow& at, int column, SentFrame& sent, std::string& out) {
  const ScreenCell cell = at.Cell(column);
  const OutputStyle& style = at.style;
  const GlyphCode& glyph = style.glyphs[cell.character];
  const std::uint8_t pen = sent.pen;
  // ASCII alone, as ncurses sends rep: tmux repeats nothing else.
  const bool plain = glyph.length == 1 && static_cast<unsigned char>(glyph.view()[0]) < 0x80;
  if (style.operations.repeat && plain && !glyph.lineDrawing) {
    const int end = RunEnd(at, column, sent, [&](const ScreenCell& next) {
      const GlyphCode& other = style.glyphs[next.character];
      return other.view() == glyph.view() && !other.lineDrawing && PenFor(next, style, sent) == pen;
    });
    const std::string repeat = RelativeMove(end - column, 'b');
    // Six equal one-byte glyphs become the glyph and ESC [ 5 b, five bytes; with five glyphs
    // nothing is gained.
    if (end > column && glyph.length * static_cast<std::size_t>(end - column) > repeat.size()) {
      out.append(glyph.view());
      out += repeat;
      for (int c = column; c <= end; ++c) sent.cells[at.row - 1][c - 1] = at.Cell(c);
      // Past the last column the cursor's place is marked as not known.
      sent.column = end < kScreenColumns ? end + 1 : 0;
      return end;
    }
  }
  // Erased cells take the background alone: not reverse video.
  const bool erasable = IsBlank(cell.character) && (!style.monochrome || (pen & 0x70) == 0);
  if (style.operations.eraseCharacters && erasable) {
    const int end = RunEnd(at, column, sent, [&](const ScreenCell& next) {
      return IsBlank(next.character) && next.BackColor() == cell.BackColor();
    });
    const int count = end - column + 1;
    const std::string erase = RelativeMove(count, 'X');
    // An erase leaves the cursor where it was, so the move over the blanks counts as well, except
    // at the row's end. Nine blanks are erased, 4 + 4 bytes; ten are not, as 5 + 5 saves nothing.
    const std::size_t after = end == kScreenColumns ? 0 : RelativeMove(count, 'C').size();
    if (static_cast<std::size_t>(count) > erase.size() + after) {
      out += erase;
      for (int c = column; c <= end; ++c) sent.cells[at.row - 1][c - 1] = at.Cell(c);
      // The cursor is still at the run's start, although the column returned is its end.
      sent.column = column;
      return end;
    }
  }
  out.append(glyph.view());
  sent.cells[at.row - 1][column - 1] = cell;
  sent.column = column < kScreenColumns ? column + 1 : 0;
  return column;
}
