// The frame writer's view of a cell: what counts as a blank, how a cell is
// shown in the style (reverse video without colours), the pen it is drawn
// with, and which cells look alike on the terminal.
#pragma once

#include <cstdint>

#include "console/screen_memory.h"
#include "terminal/frame_state.h"

bool IsBlank(std::uint8_t character);

// The cell as this terminal is to show it: without colours, its highlight
// becomes reverse video (see DrawnReversed).
ScreenCell ShownCell(const ScreenCell& cell, const OutputStyle& style);

// The colours to draw `cell` with, given those set: for a blank only the
// background shows, so the text colour and blink stay as they are.
std::uint8_t PenFor(const ScreenCell& cell, const OutputStyle& style, const SentFrame& sent);

// Two cells the terminal shows alike: for blanks the text colour does not show.
bool LooksAlike(const ScreenCell& a, const ScreenCell& b);
