// A repaint that erases the screen's rows in the background most of its
// blanks have, where the terminal erases in the background colour (bce):
// the frame then draws only what is not a blank of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen_memory.h"

// The pen (a PC attribute) to erase `screen`'s rows with: the background of
// the most runs of blanks, with the text colour of the first glyph drawn on
// it; none where erasing would cost more than the runs it saves.
std::optional<std::uint8_t> RepaintErasePen(const ScreenMemoryRecord& screen);

// After the repaint's clear, with the pen set: the bytes that erase the
// screen's 80 columns of its 25 rows and no more, on a terminal of
// `columns` x `rows` (0: not known, and at least the screen's size). The
// cursor is left at (`column`, `row`).
std::string EraseScreenRows(int columns, int rows, int& column, int& row);
