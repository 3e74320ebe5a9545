// The frame writer: the screen memory and what the terminal was last sent
// in, the bytes that bring the terminal up to date out.
//
// Only cells that changed are sent. The cursor is moved only where the next
// changed cell is not the one it stands on, by the shortest of an absolute
// move, a relative move (down or up, then along the row; line feed, carriage
// return and backspace where they do), or rewriting the few unchanged cells
// in between; colours are set only when they change, and
// for a blank only the background counts. The screen memory is drawn at the
// terminal's top left. A pure function: the device writes the bytes with one
// write per frame.
//
// Colours as terminal/terminal_colours.h sets them.
//
// The side panel (console/side_panel.h) stands at the terminal's column
// 80 + kPanelGap + 1, cut to the room the terminal has; the gap before it
// takes the background of each row's first cell. Its changed cells go
// after the screen's, then an absolute move and the colours bring the cursor
// and the pen back to where the screen's cells left them: the screen's bytes
// of every frame are then the same with a panel as without, but for a block
// of rows that moved by a line, which is drawn rather than scrolled beside a
// panel (the panel's rows would scroll with it). The terminal's
// saved cursor (DECSC) is never used: the alternate screen of several
// terminfo entries keeps the shell's cursor in it. A frame whose panel was
// not written since the last one does no panel work at all. Cells that are no
// longer in the panel are erased to the terminal's own colours, as a
// repaint's clear leaves them.
//
// Where the terminal's entry offers them (FrameOperations) a run of blanks
// in one background is erased (ECH, with background-colour erase), a run of
// one character drawn once and repeated (REP), the cursor moved on by tabs,
// and a block of rows that moved by one line scrolled in a scroll region;
// each only where it is shorter, and never reaching beyond the screen's 80
// columns in colour: a wider terminal keeps its own colours there. With the
// erase, a repaint may erase the screen's rows in the background of most of
// its blanks (terminal/frame_clear.h) and skip those blanks.
//
// A repaint starts with the sequence that enables the line-drawing set
// (terminfo enacs): until it is sent, a terminal whose smacs is SO draws the
// frames as the letters lqqk. Sending it with every repaint covers the first
// frame, a launcher or shell that changed the character sets meanwhile, and a
// terminal reset.
#pragma once

#include <string>

#include "console/screen_memory.h"
#include "console/side_panel.h"
#include "terminal/frame_state.h"

// Appends the bytes that make the terminal show `screen`: the changed cells,
// a BEL for each beep since the last frame (at most three), and the cursor,
// hidden or shown at (cursorColumn, cursorRow) as the screen memory says.
void AppendFrame(const ScreenMemoryRecord& screen, const OutputStyle& style, SentFrame& sent,
                 std::string& out);

// The same with `panel` beside the screen, in `room` (its glyphs as
// PanelGlyph encodes them with room.unicode); no room, or a panel not shown,
// leaves nothing beside the screen. With `keepPanel`, what the terminal
// shows beside the screen is left as it is, to be brought up to date by a
// later frame.
void AppendFrame(const ScreenMemoryRecord& screen, const SidePanelRecord& panel,
                 const PanelRoom& room, const OutputStyle& style, SentFrame& sent, std::string& out,
                 bool keepPanel = false);

// Clears the terminal and puts the one-line notice for a terminal smaller
// than the screen; in a narrow one a shorter form, cut to the width.
void AppendTooSmallNotice(int columns, int rows, SentFrame& sent, std::string& out);

// "fstarter needs a terminal of at least 80x25 (this one is 60x20)"
std::string TooSmallNotice(int columns, int rows);
