// A block of the screen's rows that moved by one line since the last frame
// (a list scrolled by a key), found so that the frame writer can scroll it
// in a scroll region instead of drawing every row of it again.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/screen_memory.h"

using ScreenCells = std::array<std::array<ScreenCell, kScreenColumns>, kScreenRows>;

struct RowScroll {
  int top = 0;  // the region's rows, from 1
  int bottom = 0;
  int by = 0;        // 1: the rows moved up a line; -1: down; 0: no scroll
  int comesIn = -1;  // the PC background of the line that comes in; -1 the terminal's own
};

// The block whose scroll leaves the fewest bytes to draw, where that saves
// more than the scroll costs; by 0 when none does. `shown` is what the
// terminal shows; `erases`: runs of blanks cost a few bytes (ECH);
// `backgrounds`: where the line that comes in takes the pen's background,
// what setting each PC background costs (0 for the pen's own); none: the
// line comes in in the terminal's own colours. A line that comes in at the
// top always counts as in the terminal's own colours: tmux (3.3) gives it
// those whatever the pen, though it erases in the background otherwise.
RowScroll FindRowScroll(const ScreenCells& shown, const ScreenMemoryRecord& screen, bool erases,
                        const std::optional<std::array<int, 8>>& backgrounds);

// Scrolls the region on the terminal and `shown` with it, the pen's
// background set to `comesIn` by the caller before. With `comesIn` -1 the
// pen is reset first, so that a terminal that erases in the
// background leaves no colour beyond the screen's columns, and the line
// that comes in, in the terminal's own colours, is marked in `redraw`;
// otherwise it is blank in that background (the pen's, where the terminal
// is the screen's width and erases in the background). The cursor ends at
// the top left, as the region's reset leaves it.
void AppendRowScroll(const RowScroll& scroll, ScreenCells& shown, std::string& out,
                     std::array<bool, kScreenRows>& redraw);
