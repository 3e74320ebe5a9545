// The least encoding of a frame: a lower bound on the bytes any frame writer
// needs to bring an xterm-like terminal (UTF-8, SGR 90-97 or the VGA palette's
// 256-colour indices, autowrap) from one screen to the next, for judging what the frame writer
// sends.
//
// The cells to draw are sent as their UTF-8 glyphs; between them the
// cheapest cursor move (absolute, relative, CR, LF, CR LF, backspace,
// autowrap at the end of a row, or rewriting the unchanged cells of a short
// gap in the colours already set) and the shortest SGR change, chosen over
// the whole frame at once (a blank may take any text colour). A frame that
// starts from nothing either draws every cell or, where the terminal erases
// with the background colour (terminfo bce), sets black and erases first and
// then draws only what is not a black blank.
#pragma once

#include <cstddef>
#include <optional>

#include "console/screen_memory.h"
#include "terminal/terminal_colours.h"

// What the terminal holds when a frame starts; nothing known at first.
struct LeastState {
  int column = 0;  // 1..80; 81 after the last column (waiting to wrap); 0 unknown
  int row = 0;     // 0 unknown
  int pen = -1;    // a PC attribute; -1 unknown
  bool cursorShown = true;
};

enum class FirstFrame { kEveryCell, kEraseWithBackground };

// The least bytes from `before` (none: a terminal in an unknown state, whose
// screen shows nothing) to `after`; `state` is updated to where it ends.
std::size_t LeastFrameBytes(const ScreenMemoryRecord* before, const ScreenMemoryRecord& after,
                            LeastState& state, FirstFrame first = FirstFrame::kEveryCell,
                            Palette palette = Palette::Ansi);
