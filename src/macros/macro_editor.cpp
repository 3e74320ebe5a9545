/*
 * Returns at once, leaving the caller's state as it was.
 */
#include "macros/macro_editor.h"

void MacroEditor() {}
