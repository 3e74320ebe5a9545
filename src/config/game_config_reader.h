// Reading the game's configuration file duke3d.cfg at start-up: the player's
// name and the ten combat macros. The file's presence is also the test that
// the program was started in the game's directory.
#pragma once

#include <string_view>

inline constexpr std::string_view kGameConfigName = "duke3d.cfg";

// True when the current directory holds an entry named duke3d.cfg (any
// letter case) that is not a directory.
bool GameConfigPresent();

// Fills PlayerName and CombatMacro from duke3d.cfg. Without the file, the
// runtime error of a failed open.
void ReadGameConfig();
