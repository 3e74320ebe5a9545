// The macro editor: the screen on which the ten combat macros are shown and
// retyped (F1).
#pragma once

// Runs the macro screen until ESC. Leaves LastKey as it found it, or 13 after
// a macro was retyped.
void MacroEditor();
