// The screen modes a full-screen program may leave on when it ends or
// crashes: the alternate screen, a hidden cursor, mouse and focus reporting,
// bracketed paste, keypad and cursor-key application modes, wrapping off,
// insert mode, colours and the line-drawing set.
//
// The terminal cannot be asked how the user had them, but while a shell runs
// a program these are all in their defaults (shells that turn bracketed
// paste or the keypad on at their prompt turn them off before running a
// command), so the defaults are what the user had.
#pragma once

#include <string>
#include <string_view>

#include "terminal/terminal_capabilities.h"

// The bytes that put every such mode back to its default without moving the
// cursor or changing the normal screen. The alternate screen is entered and
// left at once: on the normal screen that is nothing, and in the alternate
// screen a launcher left on it goes back to the normal screen with the cursor
// where the launcher found it (leaving alone would restore, on some
// terminals, a cursor saved long before, over the launcher's own output).
std::string ModesAsFound(const TerminalCapabilities& capabilities);

// Mouse and focus reporting off, sent as the screen is taken: a program that
// ended without turning them off would otherwise have the terminal send
// reports that read as keys (ESC [ M is an X10 mouse report's start and
// PuTTY's SCO F1, ESC [ I a focus report and its SCO PgUp).
std::string_view ReportsOff();
