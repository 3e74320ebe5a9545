// A block of the screen's rows that moved by one line since the last frame
// (a list scrolled by a key), found so that the frame writer can scroll it
// in a scroll region instead of drawing every row of it again.
#pragma once

#include <array>
#include <string>

#include "console/screen_memory.h"

using ScreenCells = std::array<std::array<ScreenCell, kScreenColumns>, kScreenRows>;

struct RowScroll {
  int top = 0;  // the region's rows, from 1
  int bottom = 0;
  int by = 0;  // 1: the rows moved up a line; -1: down; 0: no scroll
};

// The block whose scroll leaves the fewest cells to draw, where that saves
// more than the scroll costs; by 0 when none does. `shown` is what the
// terminal shows; `erases`: runs of blanks cost a few bytes (ECH).
RowScroll FindRowScroll(const ScreenCells& shown, const ScreenMemoryRecord& screen, bool erases);

// Scrolls the region on the terminal and `shown` with it. The line that
// comes in is blank in the terminal's own colours (the pen is reset first,
// so that a terminal that erases with the background leaves none beyond the
// screen's columns); its row is marked in `redraw`. The cursor ends at the
// top left, as the region's reset leaves it, and the pen is the default.
void AppendRowScroll(const RowScroll& scroll, ScreenCells& shown, std::string& out,
                     std::array<bool, kScreenRows>& redraw);
