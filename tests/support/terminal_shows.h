// Whether a terminal shows the screen memory: the one check behind the frame
// writer's unit test and fuzz target and the end-to-end tests in tmux.
//
// Each cell shows its glyph (a blank as any blank) in the glyph table's
// character set on its background; text colour and blink count only where a
// glyph shows (in monochrome: reverse video on highlights). The cursor is shown where the screen
// memory has it (its place held to the screen) or hidden, and no sequence the model does not know
// was played.
#pragma once

#include <string>

#include "console/screen_memory.h"
#include "console/side_panel.h"
#include "support/vt_screen.h"
#include "terminal/terminal_glyphs.h"

// A captured tmux pane carries no cursor: there it is not compared.
enum class CursorCompared { Yes, No };

// In colour each cell shows its PC colours and nothing reversed; without
// colours (NO_COLOR) the default colours, reversed where DrawnReversed says.
enum class Colours { Pc, Monochrome };

// The first thing the terminal shows otherwise than `screen` would be shown
// with `glyphs`, as a sentence for failure messages; "" when there is none.
std::string FirstDifference(const VtScreen& terminal, const ScreenMemoryRecord& screen,
                            const GlyphTable& glyphs, CursorCompared cursor = CursorCompared::Yes,
                            Colours colours = Colours::Pc);

// The same for what stands right of the screen, from column 81 to the
// terminal's last, on every row: `panel`'s cells (as PanelGlyph encodes them)
// at column 80 + kPanelGap + 1 on, cut to `room`, the gap before them blank
// in the background of the row's first cell, and blanks in the terminal's
// own colours everywhere else there.
std::string FirstPanelDifference(const VtScreen& terminal, const SidePanelRecord& panel,
                                 const PanelRoom& room, Colours colours = Colours::Pc);
