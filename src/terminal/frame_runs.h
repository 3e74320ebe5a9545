// Runs of cells one operation draws, where the terminal's entry offers it:
// a glyph and a repeat of it (REP; an ASCII glyph outside the line-drawing
// set only, as ncurses has it: tmux repeats no other), or blanks erased in
// their background (ECH with bce). Each is used only where it is shorter than the cells.
#pragma once

#include <string>

#include "console/screen_memory.h"
#include "terminal/frame_state.h"

// The cells of a row from `column` on, to be drawn with the pen set.
struct RunRow {
  const ScreenMemoryRecord& screen;
  const OutputStyle& style;
  int row;
  bool fresh;  // every cell of the row to be drawn, as after a repaint

  ScreenCell Cell(int column) const;  // as shown in the style
  bool Changed(int column, const SentFrame& sent) const;
};

// The cell at `column` with the pen set and the cursor on it, and the run
// after it that one operation draws where that is shorter: a repeat of its
// glyph, or an erase of blanks in its background. Updates `sent` and
// returns the run's last column.
int AppendRun(const RunRow& at, int column, SentFrame& sent, std::string& out);
