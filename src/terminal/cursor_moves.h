// The cursor moves the frame writer chooses from, as bytes: absolute, and
// relative ones (down or up, then along the row; line feed, carriage return,
// backspace and, where the terminal has them, tabs).
#pragma once

#include <string>

// CUP, its parameters left out where they are 1.
std::string AbsoluteMove(int column, int row);

// CSI count final, the count left out where it is 1.
std::string RelativeMove(int count, char final);

// Along the row by the shortest of CR, BS, a relative move and, with `tabs`,
// horizontal tabs to the stops every 8 columns (9, 17, ..., 73) and then a
// relative move.
std::string MoveAlongRow(int from, int to, bool tabs);

// Raw mode: a line feed moves straight down. The cursor never stands on the
// terminal's last row below the screen, so it cannot scroll.
std::string MoveDownOrUp(int from, int to);

// Down or up to `row`, then along it; `prefix` goes first.
std::string MoveToRowThenColumn(std::string prefix, int fromColumn, int fromRow, int column,
                                int row, bool tabs);
