// What must hold of the match settings after any key the menus act on: one
// respawn choice, one game type, every value within its bounds, and no double
// quote in the texts written into the configuration files.
#pragma once

// How many of the invariants fail now; 0 while the program is still starting
// up (no item chosen yet).
int SettingsInvariantViolations();
