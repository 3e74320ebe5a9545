// The map panel: what one user map is, beside the 80 x 25 screen on a
// terminal wide enough for the side panel (console/side_panel.h). The screen
// memory is never touched, so the screen stays cell for cell what it is
// without the panel.
//
// Draws: in the side panel, for the room the device has now (nothing when
// it has none): the map's name on row 1; under it the outline of its walls
// drawn to fit (braille under Unicode, ASCII otherwise), one-sided walls
// white and two-sided ones cyan, the starts marked (P player 1's, D
// deathmatch, C co-operative); under that the counts, the starts of each
// kind with the players they allow (yellow when too few for the players
// chosen, red when more than the game takes), and the verdict, light red
// when the game cannot load the map. A map that is gone or unreadable shows
// its name and the reason alone.
// Above it all, when one is given, the heading: the main screen's line of
// the network role (screens/main_screen.h), cut into the panel's width, and
// a blank row; with a heading and no map, the heading alone.
// Reads: no keys; the map's file only when another map is shown than the
// last one, never for a key that changes nothing (a cache that tests reset
// through screens/seams.h).
// Leaves: LastKey and the screen memory as they were. Never ends the
// program: a map that cannot be read is its verdict.
#pragma once

#include <string_view>

// Shows the panel of the catalogue's map `name` (in the folder of MapPath;
// none when empty) under `heading`, or nothing when the device has no room.
// Writes nothing when the panel already shows that for the same room.
void ShowMapPanel(std::string_view name, std::string_view heading = {});

// Shows nothing beside the screen.
void HideMapPanel();
