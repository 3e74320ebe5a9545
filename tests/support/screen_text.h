// Reading the screen memory in tests: rows as UTF-8 text, colours of cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_memory.h"
#include "console/side_panel.h"

// The glyphs of columns first..last of a row, as UTF-8.
std::string ScreenText(const ScreenMemoryRecord& screen, int row, int first = 1, int last = 80);
std::string ScreenText(int row, int first = 1, int last = 80);  // of ScreenMemory

// "fore/back" of every cell of columns first..last, e.g. "10/1"; a single
// value when all cells agree, else a list separated by blanks.
std::string ColoursOf(const ScreenMemoryRecord& screen, int row, int first, int last);
std::string ColoursOf(int row, int first, int last);  // of ScreenMemory

// A row of the side panel, from 1, as UTF-8 without trailing blanks.
std::string PanelRow(const SidePanelRecord& panel, int row);
