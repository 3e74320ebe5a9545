// What the screens keep between calls, in one place, for tests: the map
// panel's cache of the map it read last (screens/map_panel.h), which spares
// reading the file again for a key that changes nothing. ResetScreensSeams
// forgets it, as at a fresh start, so the next test reads its own map.
#pragma once

// Forgets the map the panel read last and the map it was asked for.
void ResetMapPanel();

// Every cache of the screens empty, as at program start.
void ResetScreensSeams();
