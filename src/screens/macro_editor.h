// The macro editor: the screen on which the ten combat macros are shown and
// retyped (F1). F1..F10 retype macro 1..10 with the line editor, and so do
// the typed characters ';' to 'D', which share their codes; ESC, typed or
// after a 0, leaves. The screen's own key codes never go into LastKey.
#pragma once

// Runs the macro screen until ESC. Leaves LastKey as it found it, or 13 after
// a macro was retyped.
void MacroEditor();

// Draws the ten macro texts, each over a blank of 32 columns, light cyan on
// blue from column 26 of row 2k + 1.
void DrawMacroList();
