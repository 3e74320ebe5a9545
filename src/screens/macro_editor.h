// The macro editor: the screen on which the ten combat macros are shown and
// retyped (F1).
//
// Draws: the macro frame at columns 18..62, rows 2..22, with its title and
// legend (the caller clears the screen first); the ten macros before every
// key; for a macro to retype, its field blanked black for the line editor.
// Reads: keys until ESC, typed or after a 0. F1..F10 retype macro 1..10 with
// the line editor, and so do the typed characters ';' to 'D', which share
// their codes; every other key only draws the macros again.
// Leaves: LastKey as it found it, or 13 after a macro was retyped: the
// screen's own key codes never go into LastKey.
#pragma once

// Runs the macro screen until ESC.
void MacroEditor();

// Draws the ten macro texts, each over a blank of 32 columns, light cyan on
// blue from column 26 of row 2k + 1. Reads no keys.
void DrawMacroList();
