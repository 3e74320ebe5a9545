// The map picker: the window in which the user chooses one user map (F2).
#pragma once

// Runs the map window until Enter or ESC (or, with no maps, one key).
// Returns with the whole screen as the window and LastKey still 60 or set to 1.
void PickMap();
