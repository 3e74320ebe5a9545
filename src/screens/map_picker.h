// The map picker: the window in which the user chooses one user map (F2).
//
// It pages through MapList, starting at its first entry on every call, and
// puts the highlighted name into SelectedMap on Enter; ESC leaves
// SelectedMap as it was. A key costs the same whatever the list's length:
// a page touches 20 entries and a move at most 20 links.
//
// Draws: the frame at columns 32..47, rows 1..24, with its title and the
// Select legend (the caller clears the screen first); before every key, the
// page of names in the list window (34, 4)..(48, 23), the highlighted one
// on magenta. With only the sentinel in the list: "No Maps Available!" and the
// Back legend in place of the page. Beside the screen, when the device has
// room, the panel of the highlighted map (screens/map_panel.h), read again
// only when the highlight moves to another map; none with no maps, and none
// once the picker returns.
// Reads: keys until Enter or ESC, typed or after a 0; Up, Down, PgUp and PgDn move, every other
// key only draws the page again. With no maps, one code: the scan code of an
// extended key stays pending for the main menu.
// Leaves: LastKey as it found it (60 from the main menu), or 1 after the key
// read with no maps; the whole screen as the window.
#pragma once

// Runs the map window until Enter or ESC (or, with no maps, one key).
void PickMap();

// Draws the 20 rows of the list window from the entry at MapCursor, which
// moves along with the drawing (PickMap restores it). Reads no keys.
void DrawMapPage();
