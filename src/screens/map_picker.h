// The map picker: the window in which the user chooses one user map (F2).
//
// It pages through MapList, starting at its first entry on every call, and
// puts the highlighted name into SelectedMap on Enter; ESC leaves
// SelectedMap as it was. A key costs the same whatever the list's length:
// a page touches 20 entries and a move at most 20 links. With only the
// sentinel in the list it says that no maps are available and reads one
// code, leaving the scan code of an extended key for the main menu.
#pragma once

// Runs the map window until Enter or ESC (or, with no maps, one key).
// Returns with the whole screen as the window and LastKey still 60 or set to 1.
void PickMap();

// Draws the 20 rows of the list window from the entry at MapCursor, which
// moves along with the drawing (PickMap restores it).
void DrawMapPage();
