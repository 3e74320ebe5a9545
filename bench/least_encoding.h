// The least encoding of a frame: a lower bound on the bytes any frame writer
// that draws the changed cells in reading order needs to bring a terminal
// (UTF-8, the VGA palette's 256-colour indices or the 16 ANSI colours,
// autowrap) from one screen to the next, with every operation the
// terminal's entry offers, for judging what the frame writer sends.
//
// The cells to draw are sent as their UTF-8 glyphs; between them the
// cheapest cursor move (absolute, relative, CR, LF, backspace, autowrap at
// the end of a row, tabs where the entry has them, or rewriting the
// unchanged cells of a gap in the colours already set) and the shortest SGR
// change, chosen over the whole frame at once (a blank may take any text
// colour). With the entry's operations a run may instead be one glyph and a
// repeat (rep, of an ASCII glyph as ncurses sends it), or blanks erased in
// their background (ech, and el to the end of the row, where the entry has
// bce); a frame may begin by scrolling a block of rows by one line in a
// scroll region (csr), the line that comes in blank in the background of
// the pen set before it (bce; without, in the terminal's own colours, which
// draw no cell); and a frame that starts from nothing may set a background
// and erase the whole screen with it (bce), drawing only what is not a
// blank of that background. The scrolls tried are every block that leaves
// fewer cells to draw, or where 400 cells or more change the eight that
// leave fewest.
#pragma once

#include <cstddef>

#include "console/screen_memory.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_output.h"

// What the terminal holds when a frame starts; nothing known at first.
struct LeastState {
  int column = 0;  // 1..80; 81 after the last column (waiting to wrap); 0 unknown
  int row = 0;     // 0 unknown
  int pen = -1;    // a PC attribute; -1 unknown
  bool cursorShown = true;
};

// The least bytes from `before` (none: a terminal in an unknown state, whose
// screen shows nothing) to `after`; `state` is updated to where it ends.
std::size_t LeastFrameBytes(const ScreenMemoryRecord* before, const ScreenMemoryRecord& after,
                            LeastState& state, const FrameOperations& operations,
                            Palette palette = Palette::Ansi);
