// Reading the game's configuration file duke3d.cfg at start-up: the player's
// name and the ten combat macros. The file's presence is also the test that
// the program was started in the game's directory.
#pragma once

#include <string_view>

inline constexpr std::string_view kGameConfigName = "duke3d.cfg";
inline constexpr std::string_view kNotInGameDirectoryMessage =
    "FragStart'er MUST be run from the Duke Nuke'em 3D directory";

// True when the current directory holds an entry named duke3d.cfg (any
// letter case) that is not a directory.
bool GameConfigPresent();

// Fills PlayerName and CombatMacro from duke3d.cfg. Without the file it
// clears the screen, writes the message and ends the program with status 0.
void ReadGameConfig();
